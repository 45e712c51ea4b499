// Decoding and encoding of single-byte document strings.
#include "InfoText.h"

#include <QByteArray>
#include <QStringDecoder>

namespace zelto {
namespace {

bool IsUtf8(const std::string& bytes)
{
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString ignored = decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  return !decoder.hasError();
}

bool FitsLatin1(const QString& text)
{
  for (QChar c : text)
    if (c.unicode() > 0xFF)
      return false;
  return true;
}

}  // namespace

QString FromInfo(const std::string& bytes)
{
  if (IsUtf8(bytes))
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string ToInfo(const QString& text, const std::string& original)
{
  const QByteArray bytes = !IsUtf8(original) && FitsLatin1(text) ? text.toLatin1() : text.toUtf8();
  return bytes.toStdString();
}

}  // namespace zelto
