// The interface languages: English (the texts in the code), Italian, Spanish and German, switched
// while the program runs. Texts are looked up whole in one catalogue (context "Zelto") whose
// sources are the English texts; a window takes a new language by RetranslateTree, which remembers
// each text's English source, so that it can switch again and again.
#pragma once

#include <QString>
#include <QStringList>

class QObject;
class QWidget;

namespace zelto {

enum TLanguage { lgEnglish = 1, lgItalian = 2, lgSpanish = 3, lgGerman = 4 };
constexpr int LanguageCount = 4;

// "English", "Italiano", "Español", "Deutsch"; "en", "it", "es", "de".
QString LanguageName(int language);
const char* LanguageCode(int language);

// Loads the language's catalogue (and Qt's own for the standard buttons where the system has it);
// every window then receives a LanguageChange event. False when the catalogue is missing (the
// interface stays as it was). [UI]
bool SetInterfaceLanguage(int language);
int InterfaceLanguage();

// The English text in the interface language; the translation is remembered, so that the next
// language change finds its source. [UI]
QString Tr(const char* english);
QString Tr(const QString& english);

// Puts every caption, label, title, hint and header of the widget and its children into the
// interface language. [UI]
void RetranslateTree(QWidget* root);
// Marks a widget or action whose text is data (a file name, a time, a level): never translated.
void MarkAsData(QObject* object);
// The English sources of every text RetranslateTree would translate (a catalogue check). [UI]
QStringList TranslatableTexts(QWidget* root);

}  // namespace zelto
