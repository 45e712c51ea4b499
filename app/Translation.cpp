#include "Translation.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QMenu>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTranslator>
#include <QWidget>

#include <functional>
#include <memory>

namespace zelto {
namespace {

constexpr char Context[] = "Zelto";

int GLanguage = lgEnglish;
std::unique_ptr<QTranslator> GOwn, GQt;
QHash<QString, QString> GSourceOf;  // every translated text shown -> its English source

// Whether a text is worth translating: words, not numbers, names of files or placeholders alone.
bool HasWords(const QString& text)
{
  int letters = 0;
  for (QChar c : text)
    letters += c.isLetter() ? 1 : 0;
  return letters >= 2 && !text.contains('/') && !text.contains('\\');
}

QString Translate(const QString& source)
{
  if (source.isEmpty() || !HasWords(source))
    return source;
  const QByteArray utf8 = source.toUtf8();
  const QString text = QCoreApplication::translate(Context, utf8.constData());
  if (text != source)
    GSourceOf.insert(text, source);
  return text;
}

QString SourceOf(const QString& shown)
{
  return GSourceOf.value(shown, shown);
}

// One text of an object: its remembered source unless the program changed the text since.
QString Retranslated(QObject* o, const char* field, const QString& current)
{
  const QByteArray sourceKey = QByteArray("i18n.") + field, shownKey = sourceKey + ".shown";
  QString source = o->property(sourceKey.constData()).toString();
  if (source.isNull() || current != o->property(shownKey.constData()).toString())
    source = SourceOf(current);
  const QString text = Translate(source);
  o->setProperty(sourceKey.constData(), source);
  o->setProperty(shownKey.constData(), text);
  return text;
}

// Calls visit(object, field, current text, setter) for every translatable text under root.
using TVisit = std::function<void(QObject*, const char*, const QString&, const std::function<void(const QString&)>&)>;

constexpr char DataProperty[] = "i18n.data";

void Walk(QWidget* root, const TVisit& visit)
{
  QList<QWidget*> widgets = root->findChildren<QWidget*>();
  widgets.prepend(root);
  for (QWidget* w : widgets) {
    if (w->property(DataProperty).toBool())
      continue;
    if (w->isWindow())
      visit(w, "title", w->windowTitle(), [w](const QString& t) { w->setWindowTitle(t); });
    visit(w, "tip", w->toolTip(), [w](const QString& t) { w->setToolTip(t); });
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      auto* tool = qobject_cast<QToolButton*>(w);
      if (!tool || !tool->defaultAction())
        visit(b, "text", b->text(), [b](const QString& t) { b->setText(t); });
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
      if (l->textFormat() != Qt::RichText)
        visit(l, "text", l->text(), [l](const QString& t) { l->setText(t); });
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
      visit(g, "text", g->title(), [g](const QString& t) { g->setTitle(t); });
    } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
      for (int i = 0; i < tabs->count(); ++i) {
        QWidget* page = tabs->widget(i);
        visit(page, "tab", tabs->tabText(i), [tabs, i](const QString& t) { tabs->setTabText(i, t); });
      }
    } else if (auto* table = qobject_cast<QTableWidget*>(w)) {
      for (int c = 0; c < table->columnCount(); ++c)
        if (QTableWidgetItem* item = table->horizontalHeaderItem(c)) {
          // Header items are no QObjects: the table keeps their sources, one property per column.
          const QByteArray field = "header" + QByteArray::number(c);
          visit(table, field.constData(), item->text(), [item](const QString& t) { item->setText(t); });
        }
    }
  }
  for (QAction* a : root->findChildren<QAction*>()) {
    if (a->isSeparator() || a->property(DataProperty).toBool())
      continue;
    // A tool tip Qt made from the text follows the text by itself.
    QString plain = a->text();
    plain.remove(QRegularExpression("&(?!&)")).remove(QStringLiteral("...")).replace(QStringLiteral("&&"), QStringLiteral("&"));
    const bool ownTip = a->toolTip() != plain.trimmed() && a->toolTip() != plain;
    visit(a, "text", a->text(), [a](const QString& t) { a->setText(t); });
    if (ownTip)
      visit(a, "tip", a->toolTip(), [a](const QString& t) { a->setToolTip(t); });
    visit(a, "status", a->statusTip(), [a](const QString& t) { a->setStatusTip(t); });
  }
}

// Dialogs are made in English when they are needed: each is put into the language as it shows.
class TDialogTranslator final : public QObject {
public:
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    if (event->type() == QEvent::Show && GLanguage != lgEnglish)
      if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isWindow())
        RetranslateTree(dialog);
    return false;
  }
};

}  // namespace

QString LanguageName(int language)
{
  switch (language) {
    case lgItalian: return QStringLiteral("Italiano");
    case lgSpanish: return QStringLiteral("Español");
    case lgGerman: return QStringLiteral("Deutsch");
    default: return QStringLiteral("English");
  }
}

const char* LanguageCode(int language)
{
  switch (language) {
    case lgItalian: return "it";
    case lgSpanish: return "es";
    case lgGerman: return "de";
    default: return "en";
  }
}

bool SetInterfaceLanguage(int language)
{
  if (language < lgEnglish || language > LanguageCount)
    language = lgEnglish;
  std::unique_ptr<QTranslator> own, qt;
  if (language != lgEnglish) {
    own = std::make_unique<QTranslator>();
    if (!own->load(QString(":/i18n/zelto_%1.qm").arg(LanguageCode(language))))
      return false;
    qt = std::make_unique<QTranslator>();
    if (!qt->load(QString("qtbase_%1").arg(LanguageCode(language)), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
      qt.reset();
  }
  static TDialogTranslator dialogs;
  static const bool watching = [] {
    qApp->installEventFilter(&dialogs);
    return true;
  }();
  (void)watching;
  if (GOwn)
    QCoreApplication::removeTranslator(GOwn.get());
  if (GQt)
    QCoreApplication::removeTranslator(GQt.get());
  GOwn = std::move(own);
  GQt = std::move(qt);
  if (GQt)
    QCoreApplication::installTranslator(GQt.get());
  if (GOwn)
    QCoreApplication::installTranslator(GOwn.get());
  GLanguage = language;
  if (!GOwn) {
    // Removing the last translator sends no change event; the windows still have to go back.
    QEvent change(QEvent::LanguageChange);
    for (QWidget* w : QApplication::topLevelWidgets())
      QCoreApplication::sendEvent(w, &change);
  }
  return true;
}

int InterfaceLanguage()
{
  return GLanguage;
}

QString Tr(const char* english)
{
  return Translate(QString::fromUtf8(english));
}

QString Tr(const QString& english)
{
  return Translate(english);
}

void MarkAsData(QObject* object)
{
  object->setProperty(DataProperty, true);
}

void RetranslateTree(QWidget* root)
{
  Walk(root, [](QObject* o, const char* field, const QString& current, const std::function<void(const QString&)>& set) {
    if (current.isEmpty())
      return;
    const QString text = Retranslated(o, field, current);
    if (text != current)
      set(text);
  });
}

QStringList TranslatableTexts(QWidget* root)
{
  QStringList texts;
  Walk(root, [&texts](QObject* o, const char* field, const QString& current, const std::function<void(const QString&)>&) {
    if (current.isEmpty())
      return;
    const QByteArray sourceKey = QByteArray("i18n.") + field;
    QString source = o->property(sourceKey.constData()).toString();
    if (source.isNull() || current != o->property((sourceKey + ".shown").constData()).toString())
      source = SourceOf(current);
    if (HasWords(source) && !texts.contains(source))
      texts << source;
  });
  return texts;
}

}  // namespace zelto
