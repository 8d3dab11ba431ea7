// The interface is Japanese whatever the system's language: Qt's own
// dialogs and buttons read 開く, 保存, キャンセル as the rest of the window.
#pragma once

class QTranslator;

namespace kobiki {

// Makes Japanese the default locale and installs Qt's Japanese translation
// (qtbase_ja.qm) into `translator`. False when the translation is missing;
// the program then runs with Qt's English button texts.
bool LoadJapaneseTranslation(QTranslator& translator);

}  // namespace kobiki
