// kobiki: looks into LHA archives in one window.
#include <QApplication>
#include <QLabel>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/engine_archiver.h"
#include "app/form1.h"
#include "app/japanese_translation.h"
#include "app/program_options.h"
#include "app/start_up.h"

int main(int argc, char* argv[]) {
  // Answered before any window or display is touched.
  const std::vector<std::string> early(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (const std::optional<std::string> answer = kobiki::AnswerBeforeStart(early)) {
    std::fputs(answer->c_str(), stdout);
    return 0;
  }

  QApplication application(argc, argv);
  QTranslator translator;
  kobiki::LoadJapaneseTranslation(translator);

  // Qt has taken its own options out of argv; each argument left is one word,
  // kept byte for byte.
  kobiki::EngineArchiver engine;
  kobiki::Form1 form(engine);
  kobiki::StartUpContext context;
  context.arguments.assign(argv + 1, argv + argc);
  context.environment = [](const char* name) -> const char* { return std::getenv(name); };
  context.setHeaderText = [&form](const std::string& text) {
    form.Label1().setText(QString::fromStdString(text));
  };
  kobiki::StartUp(form.window(), context);
  form.show();
  return application.exec();
}
