// The game's help viewer: kzt_help [-mapid context] contents-page. Shows
// the page of the context (the contents for 0 or an unknown one); links
// between the pages work as in a browser.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>

#include "shared/help_topics.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  int context = 0;
  QString contents = kHelpFile;
  const QStringList args = QApplication::arguments();
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == "-mapid" && i + 1 < args.size())
      context = args[++i].toInt();
    else
      contents = args[i];
  }
  const QFileInfo info(contents);
  QString page = info.absoluteFilePath();
  if (const THelpTopic* topic = helpTopicFor(context)) {
    const QFileInfo topicPage(info.absoluteDir(), topic->page);
    if (topicPage.exists()) page = topicPage.absoluteFilePath();
  }
  QTextBrowser browser;
  browser.setWindowTitle("Stumpwick Help");
  browser.setOpenExternalLinks(true);
  browser.resize(640, 480);
  browser.setSource(QUrl::fromLocalFile(page));
  browser.show();
  return QApplication::exec();
}
