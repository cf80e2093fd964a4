/*
 * Parses INI text into a list of Line records, one per physical line, each tagged with the section
 * it sits under and keeping its text as read. Lookups scan the list in order comparing section and
 * key without regard to case, so the first of two equal keys is found; toBytes() writes every
 * line's text back, so only what setValue changed differs.
 */
#include "ini.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

bool same(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString unquoted(const QString &raw)
{
    const QString value = raw.trimmed();
    // One pair of enclosing quotes goes: ' "a b" ' reads as 'a b'; a lone '"' stays as it is.
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
        return value.mid(1, value.size() - 2);
    return value;
}

QString decode(const QByteArray &bytes)
{
    // A byte-order mark decides the encoding; otherwise the bytes are tried as UTF-8 and any
    // invalid sequence sends the whole file to Latin-1.
    if (const auto bom = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*bom);
        return decoder(bytes);
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

} // namespace

IniFile IniFile::read(const QString &path, bool *ok)
{
    QFile file(path);
    const bool opened = !path.isEmpty() && file.open(QIODevice::ReadOnly);
    if (ok)
        *ok = opened;
    return opened ? fromBytes(file.readAll()) : IniFile();
}

IniFile IniFile::fromBytes(const QByteArray &bytes)
{
    IniFile ini;
    QString text = decode(bytes);
    // A decoded UTF-8 mark would otherwise sit at the start of the first line.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    // Without this, the final line end would add an empty Line, written back as an extra CRLF.
    if (text.endsWith(u'\n'))
        text.chop(1);
    if (text.isEmpty())
        return ini;

    QString section;
    for (const QString &raw : text.split(u'\n')) {
        Line line{raw, section, {}, {}, false};
        const QString trimmed = raw.trimmed();
        if (trimmed.startsWith(u'[') && trimmed.contains(u']')) {
            // The section name is what lies between '[' and the first ']'; anything after it is
            // ignored.
            section = trimmed.mid(1, trimmed.indexOf(u']') - 1).trimmed();
            line.section = section;
            line.isSection = true;
        } else if (!trimmed.startsWith(u';') && trimmed.contains(u'=')) {
            // The key is the text before the first '=' and the value all after it, so a value may
            // itself contain '='.
            line.key = trimmed.section(u'=', 0, 0).trimmed();
            line.value = unquoted(trimmed.section(u'=', 1));
        }
        ini.lines_ << line;
    }
    return ini;
}

int IniFile::find(const QString &section, const QString &key) const
{
    for (int i = 0; i < lines_.size(); ++i) {
        const Line &line = lines_[i];
        if (!line.key.isEmpty() && same(line.section, section) && same(line.key, key))
            return i;
    }
    return -1;
}

bool IniFile::contains(const QString &section, const QString &key) const
{
    return find(section, key) >= 0;
}

QString IniFile::value(const QString &section, const QString &key, const QString &defaultValue) const
{
    const int at = find(section, key);
    return at < 0 ? defaultValue : lines_[at].value;
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (const Line &line : lines_) {
        if (line.isSection && !names.contains(line.section, Qt::CaseInsensitive))
            names << line.section;
    }
    return names;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList names;
    for (const Line &line : lines_) {
        if (!line.key.isEmpty() && same(line.section, section) && !names.contains(line.key, Qt::CaseInsensitive))
            names << line.key;
    }
    return names;
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    const Line line{key + u'=' + value, section, key, value, false};
    if (const int at = find(section, key); at >= 0) {
        // The line is rebuilt from the key as spelt in the file, so its case is kept; its old
        // spacing and quotes are not.
        lines_[at] = Line{lines_[at].key + u'=' + value, lines_[at].section, lines_[at].key, value, false};
        return;
    }
    // after the last line of the section, or in a new section at the end
    int last = -1;
    for (int i = 0; i < lines_.size(); ++i) {
        // Blank lines are passed over, so a new key lands before the blank lines that separate
        // sections.
        if (same(lines_[i].section, section) && (lines_[i].isSection || !lines_[i].text.trimmed().isEmpty()))
            last = i;
    }
    if (last < 0) {
        lines_ << Line{u'[' + section + u']', section, {}, {}, true};
        lines_ << line;
    } else {
        lines_.insert(last + 1, line);
    }
}

QByteArray IniFile::toBytes() const
{
    QByteArray bytes;
    // Every line, the last included, ends with CRLF.
    for (const Line &line : lines_)
        bytes += line.text.toUtf8() + "\r\n";
    return bytes;
}

bool IniFile::write(const QString &path) const
{
    // QSaveFile writes to a temporary file and replaces the target only on commit(), so a failed
    // write leaves the old file whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(toBytes());
    return file.commit();
}
