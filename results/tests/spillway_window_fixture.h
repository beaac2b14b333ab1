// A test fixture for the spillway graph window: the example's spillway
// run (its job beside the dam run's report) opened in a registry shell,
// offscreen, with the program's graph colours and line types; messages are
// kept, not shown.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <string>
#include <vector>

#include "common/gui/graph_styles.h"
#include "common/gui/messages.h"
#include "common/gui/tests/qt_app.h"
#include "results/spill_graphs.h"
#include "results/spillway_graph_commands.h"
#include "results/tests/registry_shell.h"

namespace quelda::test {

inline const QString kSpillwayExampleJob =
    QString::fromStdString(std::string(QUELDA_TEST_DATA) + "/spillgraphs/EXAMPLE1_0/EXAMPLE1_0.P2D");

struct AppFirst {
  AppFirst() { App(); }
};

class SpillwayWindowFixture : public ::testing::Test, private AppFirst {
 protected:
  void SetUp() override {
    InitGraphColors();
    InitLineStyles();
    SetShell(&shell);
    shell.window().resize(1000, 700);
    shell.window().show();
    RegisterSpillwayGraphCommands();
    kept = SpillwayRoutines();
    RegisterSpillwayWindowGraphs();
    SetMessageHandler([this](QWidget*, const Message& m) {
      messages.push_back(m);
      return QMessageBox::Ok;
    });
  }
  void TearDown() override {
    RunCommand("spillwaygraph.close", nullptr, "Graphs");
    SetSpillwayGraphRoutines(kept);
    SetMessageHandler({});
    SetShell(nullptr);
  }

  RegistryShell shell;
  SpillwayGraphRoutines kept;
  std::vector<Message> messages;
};

}  // namespace quelda::test
