/*
 * Makes Japanese the default locale and loads Qt's base translation from Qt's installed
 * translations folder.
 */
#include "app/japanese_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kobiki {

bool LoadJapaneseTranslation(QTranslator& translator) {
  // The locale changes even when loading then fails.
  QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
  if (!translator.load("qtbase_ja", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    return false;
  }
  return QCoreApplication::installTranslator(&translator);
}

}  // namespace kobiki
