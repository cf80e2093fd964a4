#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

// A settings file in the Windows INI form: "[section]" lines, "key=value"
// lines, ';' comments. Files written on Windows read as they do there: CRLF or
// LF line ends, UTF-8 or UTF-16 with a byte-order mark, else ANSI (Latin-1);
// section and key names compare without regard to case; values lose the
// blanks around them and one pair of enclosing double quotes. The first of
// two equal keys wins.
//
// Writing keeps every other line as it was (comments included) and ends lines
// with CRLF, in UTF-8.
class IniFile
{
public:
    // A missing or unreadable file reads as empty; *ok tells which.
    static IniFile read(const QString &path, bool *ok = nullptr);
    static IniFile fromBytes(const QByteArray &bytes);

    bool contains(const QString &section, const QString &key) const;
    QString value(const QString &section, const QString &key, const QString &defaultValue = {}) const;
    QStringList sections() const;
    QStringList keys(const QString &section) const;

    void setValue(const QString &section, const QString &key, const QString &value);

    QByteArray toBytes() const;
    bool write(const QString &path) const;

private:
    struct Line
    {
        QString text;    // the line as read or written
        QString section; // the section it belongs to ("" before the first)
        QString key;     // for key=value lines; empty otherwise
        QString value;
        bool isSection = false;
    };
    int find(const QString &section, const QString &key) const;
    QVector<Line> lines_;
};
