// Every help topic a window can open is shipped in the installation's help
// folder, linked from the contents page, and named through the one list of
// topics; a missing page would otherwise show the viewer's empty page.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "common/gui/help_topics.h"
#include "common/gui/installation.h"
#include "common/gui/window_helpers.h"

namespace quelda {
namespace {

QString ReadText(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll());
}

// The topic's file under `installDir`, as the help window would open it.
QString TopicFile(const QString& installDir, const QString& topic) {
  SetInstallationDirectory(installDir);
  const QString path = HelpTopicPath(topic);
  SetInstallationDirectory(QString());
  return path;
}

// The listed topics that have no page under `installDir`.
QStringList MissingTopics(const QString& installDir) {
  QStringList missing;
  for (const char* topic : kHelpTopics)
    if (!QFileInfo(TopicFile(installDir, topic)).isFile()) missing << topic;
  return missing;
}

// The files the contents page links to, as clean absolute paths.
QSet<QString> ContentsLinks(const QString& installDir) {
  const QString contents = TopicFile(installDir, kHelpContents);
  const QDir base = QFileInfo(contents).dir();
  QSet<QString> links;
  static const QRegularExpression href(R"re(href\s*=\s*"([^"#]+)")re", QRegularExpression::CaseInsensitiveOption);
  for (auto it = href.globalMatch(ReadText(contents)); it.hasNext();)
    links << QDir::cleanPath(base.absoluteFilePath(it.next().captured(1)));
  return links;
}

class ShippedHelpTopic : public testing::TestWithParam<const char*> {};

TEST_P(ShippedHelpTopic, IsAPageWithATitleLinkedFromContents) {
  const QString topic = GetParam();
  const QString path = TopicFile(QUELDA_BIN_DIR, topic);
  ASSERT_TRUE(QFileInfo(path).isFile()) << "help topic not shipped: " << path.toStdString();
  const QString text = ReadText(path);
  static const QRegularExpression title(R"(<title>\s*[^<\s][^<]*</title>)", QRegularExpression::CaseInsensitiveOption);
  EXPECT_TRUE(title.match(text).hasMatch()) << topic.toStdString();
  static const QRegularExpression body(R"(<body>.*<p>.*</body>)", QRegularExpression::DotMatchesEverythingOption |
                                                                        QRegularExpression::CaseInsensitiveOption);
  EXPECT_TRUE(body.match(text).hasMatch()) << topic.toStdString();
  if (topic != kHelpContents) {
    EXPECT_TRUE(ContentsLinks(QUELDA_BIN_DIR).contains(QDir::cleanPath(path)))
        << "not linked from the contents page: " << topic.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(HelpTopics, ShippedHelpTopic, testing::ValuesIn(kHelpTopics),
                         [](const testing::TestParamInfo<const char*>& info) {
                           std::string name;
                           for (const char c : std::string(info.param))
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           return name;
                         });

TEST(HelpTopics, ContentsLinksOnlyShippedPages) {
  const QSet<QString> links = ContentsLinks(QUELDA_BIN_DIR);
  ASSERT_FALSE(links.isEmpty());
  for (const QString& link : links) EXPECT_TRUE(QFileInfo(link).isFile()) << link.toStdString();
}

TEST(HelpTopics, AMissingPageIsFound) {
  QTemporaryDir install;
  ASSERT_TRUE(install.isValid());
  // A copy of the shipped help with one topic page taken out.
  const QString from = QString(QUELDA_BIN_DIR) + "/help";
  for (QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
    const QString file = it.next();
    const QString to = install.path() + "/help/" + QDir(from).relativeFilePath(file);
    QDir().mkpath(QFileInfo(to).path());
    ASSERT_TRUE(QFile::copy(file, to));
  }
  EXPECT_EQ(MissingTopics(install.path()), QStringList());
  ASSERT_TRUE(QFile::remove(TopicFile(install.path(), kHelpSummaryFields)));
  EXPECT_EQ(MissingTopics(install.path()), QStringList{kHelpSummaryFields});
}

// The code of a source file without its line comments (which quote topics
// as examples).
QString CodeOf(const QString& source) {
  QStringList lines = source.split('\n');
  for (QString& line : lines) {
    bool inString = false;
    for (qsizetype i = 0; i + 1 < line.size(); ++i) {
      if (inString && line[i] == '\\') {
        ++i;
      } else if (!inString && line[i] == '\'') {
        // A character literal ('"', '\\'): skipped whole.
        const qsizetype end = line.indexOf('\'', i + (line[i + 1] == '\\' ? 3 : 2));
        if (end < 0) break;
        i = end;
      } else if (line[i] == '"') {
        inString = !inString;
      } else if (!inString && line[i] == '/' && line[i + 1] == '/') {
        line.truncate(i);
        break;
      }
    }
  }
  return lines.join('\n');
}

// A window that names a topic as a literal, outside the list, still has to
// name one the list holds (and so one that is shipped).
TEST(HelpTopics, EveryTopicNamedInTheSourcesIsListed) {
  QSet<QString> listed;
  for (const char* topic : kHelpTopics) listed << QDir::cleanPath(QString(topic).replace('\\', '/'));
  static const QRegularExpression literal(R"re("((?:[^"\\\n]|\\.)*\.htm)")re");
  int files = 0;
  for (const char* dir : {"app", "common", "plot", "results", "runs", "sampling", "screens", "summaries", "viewer"}) {
    for (QDirIterator it(QString(QUELDA_SOURCE_DIR) + "/" + dir, {"*.cpp", "*.h"}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
      const QString file = it.next();
      if (file.contains("/tests/")) continue;
      ++files;
      for (auto m = literal.globalMatch(CodeOf(ReadText(file))); m.hasNext();) {
        QString topic = m.next().captured(1).replace("\\\\", "/").replace('\\', '/');
        while (topic.startsWith('/')) topic.remove(0, 1);
        if (topic.startsWith("help/")) topic.remove(0, 5);  // a path built below the help folder
        EXPECT_TRUE(listed.contains(QDir::cleanPath(topic)))
            << QDir(QUELDA_SOURCE_DIR).relativeFilePath(file).toStdString() << " names the help topic "
            << topic.toStdString() << ", which is not in kHelpTopics";
      }
    }
  }
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace quelda
