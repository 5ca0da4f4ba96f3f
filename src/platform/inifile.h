#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

// The settings store's INI text, read from bytes in memory the way QSettings
// reads its INI format, and written so that it reads back exactly, by this
// reader and by QSettings alike. A value is text: what the store's reader
// makes of QSettings' value (a list joined with commas, any other value as
// QVariant::toString() gives it).
namespace ini {

// Values by full key: "section/key", or "key" for a key outside any section
// (QSettings' [General]), in the order their keys first appeared.
class Values {
public:
    using Entry = QPair<QString, QString>;

    // Empty text when absent.
    QString value(const QString& key) const;
    bool contains(const QString& key) const;
    // Replaces the value in its place, or adds the key at the end.
    void set(const QString& key, const QString& text);
    void remove(const QString& key);
    qsizetype size() const { return entries_.size(); }
    bool isEmpty() const { return entries_.isEmpty(); }
    const QList<Entry>& entries() const { return entries_; }
    // The same keys with the same texts, whatever their order.
    bool operator==(const Values& other) const;

private:
    QList<Entry> entries_;
    QHash<QString, qsizetype> index_;
};

struct Parsed {
    // As QSettings gives them: a key that is empty, or has a slash at either
    // end or two together ("/x" from a "[]" section, "s/" from "[s]" with
    // "=v"), comes with the value of the key without them (none for the
    // empty key), since QSettings looks keys up that way; such a file is
    // not whole.
    Values values;
    // Every byte was taken in and every value can be written back as it was
    // read: UTF-8 text without control characters other than tab, CR and
    // LF, whose lines are blank, comments, [sections] or key=value pairs,
    // every quote closed before the end of the file, no section header and
    // no full key given twice (keys before the first header and a [General]
    // later are one section, but no loss), and write() of the values reads
    // back to the same values.
    bool whole = false;
};

// Linear in the size of the file.
Parsed parse(const QByteArray& bytes);

// Sections sorted by name (keys outside any section first, under
// [General]), a blank line between sections, keys sorted by name. A full key
// is split at its first slash. Lines as QSettings writes them, but
// for NUL (\0, not its "@String(..)"), DEL (\x7f, as other controls) and
// what its reading would lose: lone surrogates and a U+FEFF before any
// other text go as \x escapes, a section named "general" in any case with
// its first letter escaped, a key's last slash as %2F. So the values
// QSettings wrote, in any order, give the very bytes it wrote. Keys that cannot keep
// their own value (see Parsed::values) are written all the same and read
// back as keys, with the value QSettings looks up for them.
QByteArray write(const Values& values);

} // namespace ini
