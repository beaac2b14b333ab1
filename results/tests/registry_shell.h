// The test frame of the result graph window tests: the common test shell
// with a child-window registry that keeps what the windows register, as the
// program's frame does.
#pragma once

#include <QPointer>
#include <map>

#include "common/gui/tests/test_shell.h"

namespace quelda::test {

class RegistryShell : public TestShellBase {
 public:
  using TestShellBase::TestShellBase;
  void SetChildWindow(int n, QWidget* w) override { windows_[n] = w; }
  QWidget* ChildWindow(int n) const override {
    auto it = windows_.find(n);
    return it == windows_.end() ? nullptr : it->second.data();
  }
  void AddData(int n) override { project().childWindowOpen[n] = -1; }
  void RemoveData(int n) override { project().childWindowOpen[n] = 0; }

 private:
  std::map<int, QPointer<QWidget>> windows_;
};

}  // namespace quelda::test
