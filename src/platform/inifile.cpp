#include "platform/inifile.h"

#include <QByteArrayView>
#include <QDataStream>
#include <QIODevice>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringDecoder>
#include <QStringList>
#include <QVariant>

// The reading below follows QSettings of Qt 6.4 step by step, since the
// store's values must stay what they were when QSettings read the file:
// lines are cut as it cuts them, each section's lines are read again on
// their own (the keys before the first section from the file's first byte,
// a UTF-8 mark included), and values go through the same Qt calls
// (UTF-8 decoding, number parsing, QDataStream, QVariant's conversions) it
// makes, so that even damaged bytes read the same.

namespace ini {

QString Values::value(const QString& key) const
{
    const auto it = index_.constFind(key);
    return it == index_.cend() ? QString() : entries_.at(*it).second;
}

bool Values::contains(const QString& key) const { return index_.contains(key); }

void Values::set(const QString& key, const QString& text)
{
    const auto it = index_.constFind(key);
    if (it != index_.cend()) {
        entries_[*it].second = text;
        return;
    }
    index_.insert(key, entries_.size());
    entries_.append({key, text});
}

// Linear in the number of keys: the store removes seldom.
void Values::remove(const QString& key)
{
    const auto it = index_.constFind(key);
    if (it == index_.cend())
        return;
    const qsizetype at = *it;
    index_.erase(it);
    entries_.removeAt(at);
    for (qsizetype i = at; i < entries_.size(); ++i)
        index_[entries_.at(i).first] = i;
}

bool Values::operator==(const Values& other) const
{
    if (entries_.size() != other.entries_.size())
        return false;
    for (const Entry& e : entries_) {
        const auto it = other.index_.constFind(e.first);
        if (it == other.index_.cend() || other.entries_.at(*it).second != e.second)
            return false;
    }
    return true;
}

namespace {

constexpr QByteArrayView kUtf8Mark("\xef\xbb\xbf");

bool isLineBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool endsLine(char c) { return c == '\n' || c == '\r'; }
bool isLineSpecial(char c)
{
    return c == '\n' || c == '\r' || c == '"' || c == ';' || c == '=' || c == '\\';
}
int hexValue(char16_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
bool isOctal(char c) { return c >= '0' && c <= '7'; }

// ---------------------------------------------------------------- lines

struct Line {
    qsizetype start = 0;
    qsizetype size = 0;
    qsizetype equals = -1;   // the first '=' outside quotes, from the data's start
    bool quoteOpen = false;  // the line ran to the end of the data inside quotes
};

// Cuts the next line as QSettings does: leading blanks and whole comment
// lines are skipped; a line ends at a line break or ';' outside quotes; a
// backslash takes the next byte (and a CR LF or LF CR pair) into the line;
// a quote left open runs on to the end of the data.
bool nextLine(QByteArrayView data, qsizetype& pos, Line& line)
{
    const qsizetype n = data.size();
    const char* d = data.data();
    bool quoted = false;
    line.equals = -1;
    line.quoteOpen = false;
    qsizetype start = pos;
    while (start < n && isLineBlank(d[start]))
        ++start;
    qsizetype i = start;
    for (;;) {
        while (i < n && !isLineSpecial(d[i]))
            ++i;
        if (i >= n) {
            line.quoteOpen = quoted;
            break;
        }
        const char c = d[i++];
        if (c == '=') {
            if (!quoted && line.equals < 0)
                line.equals = i - 1;
        } else if (endsLine(c)) {
            if (!quoted) {  // never at a line's start: blanks are skipped there
                --i;
                break;
            }
        } else if (c == '\\') {
            if (i < n) {
                const char next = d[i++];
                if (i < n && ((next == '\n' && d[i] == '\r') || (next == '\r' && d[i] == '\n')))
                    ++i;
            }
        } else if (c == '"') {
            quoted = !quoted;
        } else {  // ';'
            if (i == start + 1) {
                while (i < n && !endsLine(d[i]))
                    ++i;
                while (i < n && isLineBlank(d[i]))
                    ++i;
                start = i;
            } else if (!quoted) {
                --i;
                break;
            }
        }
    }
    pos = i;
    line.start = start;
    line.size = i - start;
    return line.size > 0;
}

// ---------------------------------------------------------------- keys

// A key or section name as QSettings reads it: decoded from UTF-8 (which
// drops a leading UTF-8 mark), a backslash for a slash, %XX and %UXXXX as
// QString's number parsing takes them (it trims blanks and takes a sign).
void appendUnescapedKey(QByteArrayView raw, QString& out)
{
    const QString decoded = QString::fromUtf8(raw);
    const qsizetype n = decoded.size();
    out.reserve(out.size() + n);
    for (qsizetype i = 0; i < n;) {
        const QChar c = decoded.at(i);
        if (c == u'\\') {
            out += u'/';
            ++i;
            continue;
        }
        if (c == u'%' && i + 1 < n) {
            const bool wide = decoded.at(i + 1) == u'U';
            const qsizetype first = i + (wide ? 2 : 1);
            const qsizetype digits = wide ? 4 : 2;
            if (first + digits <= n) {
                bool ok = false;
                const ushort code = QStringView(decoded).sliced(first, digits).toUShort(&ok, 16);
                if (ok) {
                    out += QChar(code);
                    i = first + digits;
                    continue;
                }
            }
        }
        out += c;
        ++i;
    }
}

// The full-key prefix of a section header's name ("" for [General]).
QString sectionPrefix(QByteArrayView name)
{
    if (name.compare("general", Qt::CaseInsensitive) == 0)
        return {};
    QString prefix;
    if (name.compare("%general", Qt::CaseInsensitive) == 0)
        prefix = QString(QLatin1StringView(name.sliced(1)));
    else
        appendUnescapedKey(name, prefix);
    prefix += u'/';
    return prefix;
}

// QSettings looks a key up with its slashes tidied: none at either end,
// none doubled.
QString normalizedKey(const QString& key)
{
    QString out;
    out.reserve(key.size());
    for (const QChar c : key) {
        if (c == u'/' && (out.isEmpty() || out.endsWith(u'/')))
            continue;
        out += c;
    }
    if (out.endsWith(u'/'))
        out.chop(1);
    return out;
}

// A full key that QSettings gives its own value for. An empty key gives
// nothing (QSettings refuses to look it up), and a key with a slash at
// either end or two together gives the value of the key without them: such
// keys can be written and read back as keys, but never with their own text.
bool keepsItsValue(const QString& key)
{
    return !key.isEmpty() && !key.startsWith(u'/') && !key.endsWith(u'/') &&
           !key.contains(QLatin1StringView("//"));
}

// ---------------------------------------------------------------- values

// A value's text after its escapes, quotes and commas: one string, or a
// list when an unquoted comma is in it. Raw runs go through one stateful
// UTF-8 decoder, fed in the same pieces as QSettings feeds its own (it
// keeps an unfinished sequence across an escape or quote, and drops a UTF-8
// mark that comes first).
bool unescapeValue(QByteArrayView v, QString& text, QStringList& items)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const qsizetype n = v.size();
    bool list = false, inQuotes = false, itemQuoted = false, cutShort = false;
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (i < n && (v[i] == ' ' || v[i] == '\t'))
            ++i;
    };
    // Trailing blanks read raw are dropped; escaped ones stay.
    auto chopBlanks = [&](qsizetype limit) {
        while (text.size() > limit && (text.back() == u' ' || text.back() == u'\t'))
            text.chop(1);
    };
    skipBlanks();
    qsizetype chopLimit = 0;
    while (i < n) {
        const char c = v[i];
        if (c == '\\') {
            if (++i >= n) {
                cutShort = true;
                break;
            }
            const char e = v[i++];
            char16_t simple = 0;
            switch (e) {
            case 'a': simple = u'\a'; break;
            case 'b': simple = u'\b'; break;
            case 'f': simple = u'\f'; break;
            case 'n': simple = u'\n'; break;
            case 'r': simple = u'\r'; break;
            case 't': simple = u'\t'; break;
            case 'v': simple = u'\v'; break;
            case '"': case '?': case '\'': case '\\': simple = char16_t(e); break;
            default: break;
            }
            if (simple) {
                text += QChar(simple);
            } else if (e == 'x' || isOctal(e)) {
                const bool hex = e == 'x';
                if (hex && (i >= n || hexValue(uchar(v[i])) < 0)) {
                    if (i >= n) {
                        cutShort = true;
                        break;
                    }
                    chopLimit = text.size();  // "\x" without digits stands for nothing
                    continue;
                }
                // Any number of digits; the code wraps at 16 bits.
                char16_t code = hex ? 0 : char16_t(e - '0');
                for (; i < n; ++i) {
                    const int digit =
                        hex ? hexValue(uchar(v[i])) : (isOctal(v[i]) ? v[i] - '0' : -1);
                    if (digit < 0)
                        break;
                    code = char16_t((code << (hex ? 4 : 3)) + digit);
                }
                text += QChar(code);
                if (i >= n) {
                    cutShort = true;
                    break;
                }
            } else if (endsLine(e)) {
                if (i < n && endsLine(v[i]) && v[i] != e)
                    ++i;
            }  // any other escaped byte stands for nothing
            chopLimit = text.size();
            continue;
        }
        if (c == '"') {
            ++i;
            itemQuoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                skipBlanks();
                chopLimit = text.size();
            }
            continue;
        }
        if (c == ',' && !inQuotes) {
            if (!itemQuoted)
                chopBlanks(chopLimit);
            if (!list) {
                list = true;
                items.clear();
            }
            items.append(text);
            text.clear();
            itemQuoted = false;
            ++i;
            skipBlanks();
            chopLimit = 0;
            continue;
        }
        qsizetype j = i + 1;
        while (j < n && v[j] != '\\' && v[j] != '"' && v[j] != ',')
            ++j;
        text += utf8(v.sliced(i, j - i));
        i = j;
    }
    // A value that ends inside an escape keeps its trailing blanks.
    if (!cutShort && !itemQuoted)
        chopBlanks(chopLimit);
    if (list)
        items.append(text);
    return list;
}

// The store's text of a QSettings value.
QString textOf(const QVariant& v)
{
    if (!v.isValid())
        return {};
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(u',');
    return v.toString();
}

// The numbers of "@Rect(1 2 3 4)": split at each space; a ')' before the
// end closes an item without starting a new one, as QSettings has it.
QStringList geometryArgs(const QString& s, qsizetype open)
{
    QStringList args;
    QString item;
    for (qsizetype i = open + 1; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == u')') {
            args.append(item);
        } else if (c == u' ') {
            args.append(item);
            item.clear();
        } else {
            item += c;
        }
    }
    return args;
}

// What QSettings makes of one string read from a value: "@@x" is "@x",
// and the "@Type(...)" forms are the typed values they name.
QVariant variantOf(const QString& s)
{
    if (!s.startsWith(u'@'))
        return s;
    if (s.endsWith(u')')) {
        const QStringView body(s);
        if (s.startsWith(QLatin1StringView("@ByteArray(")))
            return body.sliced(11).chopped(1).toLatin1();
        if (s.startsWith(QLatin1StringView("@String(")))
            return body.sliced(8).chopped(1).toString();
        const bool dateTime = s.startsWith(QLatin1StringView("@DateTime("));
        if (dateTime || s.startsWith(QLatin1StringView("@Variant("))) {
            QByteArray bytes = body.sliced(dateTime ? 10 : 9).toLatin1();
            QDataStream stream(&bytes, QIODevice::ReadOnly);
            stream.setVersion(dateTime ? QDataStream::Qt_5_6 : QDataStream::Qt_4_0);
            QVariant result;
            stream >> result;
            return result;
        }
        if (s.startsWith(QLatin1StringView("@Rect("))) {
            const QStringList a = geometryArgs(s, 5);
            if (a.size() == 4)
                return QRect(a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt());
        } else if (s.startsWith(QLatin1StringView("@Size("))) {
            const QStringList a = geometryArgs(s, 5);
            if (a.size() == 2)
                return QSize(a[0].toInt(), a[1].toInt());
        } else if (s.startsWith(QLatin1StringView("@Point("))) {
            const QStringList a = geometryArgs(s, 6);
            if (a.size() == 2)
                return QPoint(a[0].toInt(), a[1].toInt());
        } else if (s == QLatin1StringView("@Invalid()")) {
            return {};
        }
    }
    if (s.startsWith(QLatin1StringView("@@")))
        return s.sliced(1);
    return s;
}

QString valueText(QByteArrayView raw)
{
    QString text;
    QStringList items;
    if (!unescapeValue(raw, text, items))
        return text.startsWith(u'@') ? textOf(variantOf(text)) : text;
    // A list with an item in an '@' form is a list of typed values;
    // otherwise a list of strings, "@@" standing for '@'.
    for (const QString& item : std::as_const(items)) {
        if (item.startsWith(u'@') && !item.startsWith(QLatin1StringView("@@"))) {
            QVariantList typed;
            typed.reserve(items.size());
            for (const QString& s : std::as_const(items))
                typed.append(variantOf(s));
            return textOf(typed);
        }
    }
    for (QString& item : items)
        if (item.startsWith(u'@'))
            item.remove(0, 1);
    return items.join(u',');
}

// ---------------------------------------------------------------- whole

// Strict UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF)
// without control bytes other than tab, CR and LF.
bool isCleanText(QByteArrayView data)
{
    const auto* p = reinterpret_cast<const uchar*>(data.data());
    const auto* end = p + data.size();
    while (p < end) {
        const uchar b = *p++;
        if (b < 0x80) {
            if (b < 0x20 && b != '\t' && b != '\n' && b != '\r')
                return false;
            continue;
        }
        int more = 0;
        uchar low = 0x80, high = 0xbf;
        if (b >= 0xc2 && b <= 0xdf) {
            more = 1;
        } else if (b >= 0xe0 && b <= 0xef) {
            more = 2;
            if (b == 0xe0)
                low = 0xa0;
            else if (b == 0xed)
                high = 0x9f;
        } else if (b >= 0xf0 && b <= 0xf4) {
            more = 3;
            if (b == 0xf0)
                low = 0x90;
            else if (b == 0xf4)
                high = 0x8f;
        } else {
            return false;
        }
        if (end - p < more || p[0] < low || p[0] > high)
            return false;
        for (int k = 1; k < more; ++k)
            if (p[k] < 0x80 || p[k] > 0xbf)
                return false;
        p += more;
    }
    return true;
}

// ---------------------------------------------------------------- reading

struct Chunk {
    QString section;  // full-key prefix
    qsizetype begin;
    qsizetype end;
};

struct Slot {
    QString key;
    QString section;
    QString text;  // the key's own text
};

Parsed read(const QByteArray& bytes, bool judge)
{
    const QByteArrayView data(bytes);
    bool whole = judge && isCleanText(data);

    // First the sections, as QSettings splits the file: each header starts
    // the bytes of its section, and the keys before the first header are
    // the General section, from the very first byte.
    QList<Chunk> chunks;
    QHash<QString, bool> sectionsGiven;
    QString section;
    qsizetype chunkBegin = 0;
    qsizetype pos = data.startsWith(kUtf8Mark) ? kUtf8Mark.size() : 0;
    Line line;
    while (nextLine(data, pos, line)) {
        const QByteArrayView text = data.sliced(line.start, line.size);
        if (line.quoteOpen)
            whole = false;
        if (!text.startsWith('[')) {
            if (line.equals < 0)
                whole = false;  // QSettings skips it
            continue;
        }
        chunks.append({section, chunkBegin, line.start});
        qsizetype close = text.indexOf(']');
        if (close < 0) {
            whole = false;
            close = text.size();
        } else {
            for (const char c : text.sliced(close + 1))
                if (c != ' ' && c != '\t')
                    whole = false;
        }
        section = sectionPrefix(text.first(close).sliced(1).trimmed());
        if (judge) {
            bool& given = sectionsGiven[section];
            if (given)
                whole = false;
            given = true;
        }
        chunkBegin = pos;
    }
    chunks.append({section, chunkBegin, data.size()});

    // Then each section's lines. QSettings reads the sections in the order
    // of their names, so where two sections give the same full key ("a"
    // with "b\c", "a\b" with "c") the greater name wins; within a section
    // the last line does.
    QList<Slot> readKeys;
    QHash<QString, qsizetype> index;
    for (const Chunk& chunk : std::as_const(chunks)) {
        const QByteArrayView lines = data.sliced(chunk.begin, chunk.end - chunk.begin);
        qsizetype at = 0;
        while (nextLine(lines, at, line)) {
            if (line.equals < 0)
                continue;
            const QByteArrayView text = lines.sliced(line.start, line.size);
            const qsizetype equals = line.equals - line.start;
            QString key = chunk.section;
            appendUnescapedKey(text.first(equals).trimmed(), key);
            QString value = valueText(text.sliced(equals + 1));
            const auto it = index.constFind(key);
            if (it == index.cend()) {
                index.insert(key, readKeys.size());
                readKeys.append({std::move(key), chunk.section, std::move(value)});
                continue;
            }
            whole = false;  // a key given twice
            Slot& slot = readKeys[*it];
            if (!(chunk.section < slot.section)) {
                slot.section = chunk.section;
                slot.text = std::move(value);
            }
        }
    }

    Parsed out;
    for (const Slot& slot : std::as_const(readKeys)) {
        if (keepsItsValue(slot.key)) {
            out.values.set(slot.key, slot.text);
            continue;
        }
        whole = false;
        QString text;
        if (!slot.key.isEmpty()) {
            const auto it = index.constFind(normalizedKey(slot.key));
            if (it != index.cend())
                text = readKeys.at(*it).text;
        }
        out.values.set(slot.key, text);
    }
    out.whole = whole && read(write(out.values), false).values == out.values;
    return out;
}

// ---------------------------------------------------------------- writing

void appendHex(QByteArray& out, uint code, int digits)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        out += kDigits[(code >> shift) & 0xf];
}

// QSettings' escaping of keys and section names: letters, digits, '_', '-'
// and '.' as they are, '/' as '\', the rest as %XX or %UXXXX.
void appendEscapedKey(const QString& key, QByteArray& out)
{
    for (const QChar qc : key) {
        const char16_t c = qc.unicode();
        if (c == u'/') {
            out += '\\';
        } else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                   (c >= u'0' && c <= u'9') || c == u'_' || c == u'-' || c == u'.') {
            out += char(c);
        } else if (c <= 0xff) {
            out += '%';
            appendHex(out, c, 2);
        } else {
            out += "%U";
            appendHex(out, c, 4);
        }
    }
}

void appendUtf8(QByteArray& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xc0 | (c >> 6));
        out += char(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += char(0xe0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3f));
        out += char(0x80 | (c & 0x3f));
    } else {
        out += char(0xf0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3f));
        out += char(0x80 | ((c >> 6) & 0x3f));
        out += char(0x80 | (c & 0x3f));
    }
}

// A value as QSettings writes a string, but NUL as \0 (not @String(..)),
// DEL as \x7f like the other controls (it writes DEL raw), and escaped
// what its reading would lose: a lone surrogate (it writes U+FFFD or
// nothing) and a U+FEFF before any raw text (its reader's decoder drops a
// UTF-8 mark that comes first).
void appendEscapedValue(const QString& text, QByteArray& out)
{
    const qsizetype start = out.size();
    bool quote = false, escapeHexDigit = false, rawSeen = false;
    auto hexEscape = [&](char16_t c) {
        out += "\\x";
        out += QByteArray::number(uint(c), 16);
        escapeHexDigit = true;  // the reader takes every hex digit that follows
    };
    if (text.startsWith(u'@')) {
        out += '@';  // "@@" reads back as '@', not as an "@Type(...)" form
        rawSeen = true;
    }
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u';' || c == u',' || c == u'=')
            quote = true;
        if (escapeHexDigit && hexValue(c) >= 0) {
            hexEscape(c);
            continue;
        }
        escapeHexDigit = false;
        switch (c) {
        case u'\0':
            out += "\\0";
            escapeHexDigit = true;
            break;
        case u'\a': out += "\\a"; break;
        case u'\b': out += "\\b"; break;
        case u'\f': out += "\\f"; break;
        case u'\n': out += "\\n"; break;
        case u'\r': out += "\\r"; break;
        case u'\t': out += "\\t"; break;
        case u'\v': out += "\\v"; break;
        case u'"':
        case u'\\':
            out += '\\';
            out += char(c);
            break;
        default:
            if (c < 0x20 || c == 0x7f) {
                hexEscape(c);
            } else if (QChar::isHighSurrogate(c) && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
                appendUtf8(out, QChar::surrogateToUcs4(c, text.at(i + 1).unicode()));
                ++i;
                rawSeen = true;
            } else if (QChar::isSurrogate(c) || (c == 0xfeff && !rawSeen)) {
                hexEscape(c);
            } else {
                appendUtf8(out, c);
                rawSeen = true;
            }
        }
    }
    if (quote || (out.size() > start && (out.at(start) == ' ' || out.back() == ' '))) {
        out.insert(start, '"');
        out += '"';
    }
}

void appendEntry(const QString& key, const QString& text, QByteArray& out)
{
    appendEscapedKey(key, out);
    // A backslash would take the '=' into the key: a last slash goes as %2F.
    if (!key.isEmpty() && out.endsWith('\\')) {
        out.chop(1);
        out += "%2F";
    }
    out += '=';
    appendEscapedValue(text, out);
    out += '\n';
}

} // namespace

Parsed parse(const QByteArray& bytes) { return read(bytes, true); }

// Full keys that are empty, or have a slash at either end or two together,
// are written so that they read back as the same keys, but QSettings (and
// so parse()) gives them another key's value: see keepsItsValue(). A key in
// an empty section ("/x") is written under "[]".
QByteArray write(const Values& values)
{
    struct Section {
        QString name;
        QList<qsizetype> entries;
    };
    const QList<Values::Entry>& entries = values.entries();
    QList<Section> sections{{QString(), {}}};  // [General] first
    QHash<QString, qsizetype> sectionIndex;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const qsizetype slash = entries.at(i).first.indexOf(u'/');
        if (slash < 0) {
            sections.first().entries.append(i);
            continue;
        }
        const QString name = entries.at(i).first.first(slash);
        auto it = sectionIndex.constFind(name);
        if (it == sectionIndex.cend()) {
            it = sectionIndex.insert(name, sections.size());
            sections.append({name, {}});
        }
        sections[*it].entries.append(i);
    }

    // Sorted by name as QSettings writes them, so a file keeps its layout.
    std::sort(sections.begin() + 1, sections.end(),
              [](const Section& a, const Section& b) { return a.name < b.name; });
    for (Section& section : sections)
        std::sort(section.entries.begin(), section.entries.end(),
                  [&](qsizetype a, qsizetype b) { return entries.at(a).first < entries.at(b).first; });

    QByteArray out;
    for (qsizetype s = 0; s < sections.size(); ++s) {
        const Section& section = sections.at(s);
        if (section.entries.isEmpty())
            continue;
        if (!out.isEmpty())
            out += '\n';
        if (s == 0) {
            out += "[General]\n";
        } else {
            QByteArray name;
            appendEscapedKey(section.name, name);
            // QSettings writes such a name as "[%General]", which reads back
            // as "General" whatever its case: its first letter goes escaped.
            if (name.compare("general", Qt::CaseInsensitive) == 0) {
                QByteArray first("%");
                appendHex(first, uchar(name.at(0)), 2);
                name.replace(0, 1, first);
            }
            out += '[' + name + "]\n";
        }
        const qsizetype skip = s == 0 ? 0 : section.name.size() + 1;
        for (const qsizetype i : section.entries) {
            const Values::Entry& e = entries.at(i);
            appendEntry(e.first.sliced(skip), e.second, out);
        }
    }
    return out;
}

} // namespace ini
