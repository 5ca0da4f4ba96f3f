/*
 * Checks the ini parser and writer against QSettings' own INI reading. Random and hand-picked
 * files must parse to the same key texts that QSettings reports, values written by ini::write must
 * read back unchanged through both ini::parse and QSettings, and the whole flag must be set only
 * for files that read back as they were. Seeded generators (randomFile, randomValues) feed the
 * random tests, and each failure prints the seed and case number so a run can be repeated.
 * QSettingsReader puts each case in a fresh temporary file; textsOf and textOf flatten both sides
 * to QString maps; shown and differences print mismatches in plain ASCII.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QSettings>
#include <QTemporaryDir>
#include <QVariant>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/inifile.h"

// Named, not anonymous: these files are compiled in batches.
namespace inifile_test {

using Texts = QMap<QString, QString>;

// An invalid value becomes an empty string, and a string list is joined with bare commas. So
// "b=@@x, y", read by QSettings as a list, compares as "@x,y".
QString textOf(const QVariant& v)
{
    if (!v.isValid())
        return {};
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(u',');
    return v.toString();
}

// A sorted map, so the comparison with QSettings ignores entry order.
Texts textsOf(const ini::Values& values)
{
    Texts out;
    for (const auto& e : values.entries())
        out.insert(e.first, e.second);
    return out;
}

// Keys and texts as the store read them through QSettings. QSettings keeps
// what it parsed by path, size and time, so every file gets a name never
// used before in this process.
class QSettingsReader {
public:
    // Writes the bytes, reads every key, then removes the file. A failed write records a test
    // failure but still reads whatever reached the disk. When status is given, it receives the
    // parse status QSettings reported.
    Texts read(const QByteArray& bytes, QSettings::Status* status = nullptr)
    {
        const QString path = dir_.filePath(QStringLiteral("case%1.ini").arg(next_++));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            ADD_FAILURE() << "cannot write " << path.toStdString();
        f.close();
        QSettings s(path, QSettings::IniFormat);
        Texts out;
        for (const QString& key : s.allKeys())
            out.insert(key, textOf(s.value(key)));
        if (status)
            *status = s.status();
        QFile::remove(path);
        return out;
    }

private:
    // Removed, with anything left in it, when the reader is destroyed.
    QTemporaryDir dir_;
    int next_ = 0;
};

// QSettings warns of empty keys and of data it cannot stream in; both
// readers meet plenty of those here.
class QuietWarnings {
public:
    // Keeps the handler it replaces so the destructor can put it back. Nested instances restore
    // correctly only if they are destroyed in reverse order.
    QuietWarnings() : previous_(qInstallMessageHandler(&quiet)) {}
    ~QuietWarnings() { qInstallMessageHandler(previous_); }

private:
    static void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}
    QtMessageHandler previous_;
};

std::string shown(const QString& s)
{
    std::string out;
    for (const QChar c : s) {
        const ushort u = c.unicode();
        if (u >= 0x20 && u < 0x7f && u != '\\') {
            out += char(u);
        } else {
            char buf[12];
            std::snprintf(buf, sizeof buf, "\\u%04x", u);
            out += buf;
        }
    }
    return out;
}

// The byte counterpart, with \xHH per byte, so a NUL in a file shows as \x00.
std::string shown(const QByteArray& b)
{
    std::string out;
    for (const char c : b) {
        const uchar u = uchar(c);
        if (u >= 0x20 && u < 0x7f && u != '\\') {
            out += char(u);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", u);
            out += buf;
        }
    }
    return out;
}

// Lists keys missing from actual, keys whose texts differ, then keys found only in actual. An
// empty result means the maps agree.
std::string differences(const Texts& expected, const Texts& actual)
{
    std::string out;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        if (!actual.contains(it.key()))
            out += "  missing [" + shown(it.key()) + "]\n";
        else if (actual.value(it.key()) != it.value())
            out += "  [" + shown(it.key()) + "] expected \"" + shown(it.value()) + "\" got \"" +
                   shown(actual.value(it.key())) + "\"\n";
    }
    for (auto it = actual.cbegin(); it != actual.cend(); ++it)
        if (!expected.contains(it.key()))
            out += "  extra [" + shown(it.key()) + "]\n";
    return out;
}

// ------------------------------------------------------------ generators

// Bytes that mean something to an INI reader, alone and in words.
QByteArray randomPiece(std::mt19937_64& rng, bool clean)
{
    // Shared by all calls. A space and a line feed each appear twice, so the uniform draw gives
    // them double weight.
    static const std::vector<QByteArray> pieces = {
        "[", "]", "=", ";", ",", "\"", "\\", "@", "%", "U", "x", "0", "1", "7", "8", "a", "f",
        "F", "g", " ", " ", "\t", "\n", "\n", "\r", "\r\n", QByteArray(1, '\0'), "\x7f",
        "\x01", "\x0b", "\xc3\xa9", "\xc3", "\xa9", "\xef\xbb\xbf", "\xef", "\xbb", "\xbf",
        "\xe2\x82\xac", "\xf0\x9f\x98\x80", "\xed\xa0\x80", "\xff", "\x80", "\xc0\xaf",
        "General", "general", "%General", "GENERAL", "player1", "k", "v", "key", "@Variant(",
        "@ByteArray(", "@Invalid()", "@String(", "@DateTime(", "@Rect(", "@Size(", "@Point(",
        "@@", ")", "\\x", "\\0", "\\n", "\\\n", "%U", "%2F", "%41", "%U00e9", "/", "\\\\",
        "\\\"", "1 2 3 4", "1 2"};
    // Clean: UTF-8 text without control characters but tab, CR and LF.
    auto isClean = [](const QByteArray& piece) {
        // Rejects control bytes other than tab, LF and CR. The round trip through QString catches
        // invalid UTF-8: it decodes to replacement characters and so does not re-encode to the
        // same bytes.
        for (const char c : piece)
            if (uchar(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
                return false;
        return QString::fromUtf8(piece).toUtf8() == piece;
    };
    // Redraws until the piece fits. This ends because the table holds clean entries such as "k".
    for (;;) {
        const QByteArray& piece = pieces[rng() % pieces.size()];
        if (!clean || isClean(piece))
            return piece;
    }
}

QByteArray randomRun(std::mt19937_64& rng, int most, bool clean)
{
    QByteArray out;
    // The count is uniform over 0..most inclusive, so most = 3 gives 0 to 3 pieces.
    const int n = int(rng() % (most + 1));
    for (int i = 0; i < n; ++i)
        out += randomPiece(rng, clean);
    return out;
}

// A file of mostly well-shaped lines, with damage sprinkled in or (every
// other file) only clean text.
QByteArray randomFile(std::mt19937_64& rng)
{
    // One draw fixes cleanness for every run in the file. The lambda shadows the free randomRun so
    // the flag need not be passed at each call.
    const bool clean = rng() % 2;
    auto randomRun = [&](std::mt19937_64& r, int most) {
        return inifile_test::randomRun(r, most, clean);
    };
    QByteArray out;
    // About one file in eight starts with the UTF-8 mark.
    if (rng() % 8 == 0)
        out += "\xef\xbb\xbf";
    const int lines = int(rng() % 8);
    for (int i = 0; i < lines; ++i) {
        // Draw 0 makes a section header, closed in three cases of four and followed by at most one
        // more piece. Draw 1 makes a comment, draw 2 a bare run, and draws 3 to 5 (half the lines)
        // make key=value.
        switch (rng() % 6) {
        case 0:
            out += '[' + randomRun(rng, 3) + (rng() % 4 ? "]" : "") + randomRun(rng, 1);
            break;
        case 1:
            out += ';' + randomRun(rng, 3);
            break;
        case 2:
            out += randomRun(rng, 6);
            break;
        default:
            out += randomRun(rng, 2) + '=' + randomRun(rng, 6);
            break;
        }
        // Four lines in five end in LF. Of the rest, half end in CRLF and half run straight into
        // the next line.
        out += rng() % 5 ? "\n" : (rng() % 2 ? "\r\n" : "");
    }
    return out;
}

// One draw in four comes from the special table, one in four is printable ASCII, and the other
// half is any 16-bit unit, lone surrogates included.
char16_t randomUnit(std::mt19937_64& rng)
{
    static const char16_t special[] = {0,      0x7f,   1,      0x1f,   u'\n',  u'\r',  u'\t',
                                       u' ',   u',',   u';',   u'=',   u'"',   u'\\',  u'@',
                                       u'%',   u'/',   u'[',   u']',   u'0',   u'7',   u'a',
                                       u'F',   0xfeff, 0xd800, 0xdbff, 0xdc00, 0xdfff, 0xe9,
                                       0xffff, 0xfffe, u'x',   u'U',   u'(',   u')'};
    switch (rng() % 4) {
    case 0:
        return special[rng() % std::size(special)];
    case 1:
        return char16_t(0x20 + rng() % 0x5f);
    default:
        return char16_t(rng() % 0x10000);
    }
}

QString randomText(std::mt19937_64& rng, int most)
{
    QString out;
    const int n = int(rng() % (most + 1));
    for (int i = 0; i < n; ++i) {
        // In one step of six a valid surrogate pair for a code point of U+10000 or above is added
        // instead, so a text can hold up to 2 * most units.
        if (rng() % 6 == 0) {  // a whole pair now and then
            const char32_t c = char32_t(0x10000 + rng() % 0x100000);
            out += QChar(QChar::highSurrogate(c));
            out += QChar(QChar::lowSurrogate(c));
        } else {
            out += QChar(randomUnit(rng));
        }
    }
    // One text in eight gets a leading @, which QSettings takes as the start of a typed value.
    if (rng() % 8 == 0)
        out.prepend(u'@');
    return out;
}

// A name part that keeps its own value: no slash at either end, none doubled.
QString randomName(std::mt19937_64& rng, bool slashes)
{
    static const char* const words[] = {"General", "general", "GENERAL", "player1", "%General"};
    // In one case of four the name is a section-like word. Otherwise it is up to five random units
    // with every slash removed, falling back to "k" when nothing is left.
    QString out = rng() % 4 == 0 ? QString::fromLatin1(words[rng() % std::size(words)])
                                 : randomText(rng, 5).remove(u'/');
    if (out.isEmpty())
        out = QStringLiteral("k");
    // Doubling around a slash gives names such as "ab/ab". The slash is inside, never at an end
    // and never doubled, because the part itself has none.
    if (slashes && rng() % 4 == 0)
        out += u'/' + out;
    return out;
}

ini::Values randomValues(std::mt19937_64& rng)
{
    ini::Values values;
    // Up to nine set() calls. A repeated key replaces the earlier one, so the result may hold
    // fewer entries.
    const int n = int(rng() % 10);
    for (int i = 0; i < n; ++i) {
        // A third of the keys have no section. The rest are section/name, where the name may carry
        // one more inner slash.
        const QString key = rng() % 3 == 0 ? randomName(rng, false)
                                           : randomName(rng, false) + u'/' + randomName(rng, true);
        values.set(key, randomText(rng, 10));
    }
    return values;
}

// ------------------------------------------------------------ reading

TEST(IniParse, RandomFilesReadAsQSettingsReadsThem)
{
    QuietWarnings quiet;
    QSettingsReader qsettings;
    // A new seed each run. Since every failure prints it, a failing run can be replayed by putting
    // that seed here.
    const std::uint64_t seed = std::random_device{}();
    std::mt19937_64 rng(seed);
    int failures = 0, wholeFiles = 0;
    // Stops after five failures to keep the output readable.
    for (int i = 0; i < 10000 && failures < 5; ++i) {
        const QByteArray bytes = randomFile(rng);
        QSettings::Status status;
        const Texts expected = qsettings.read(bytes, &status);
        const ini::Parsed parsed = ini::parse(bytes);
        const Texts actual = textsOf(parsed.values);
        if (expected != actual) {
            ++failures;
            ADD_FAILURE() << "seed " << seed << ", case " << i << ": \"" << shown(bytes) << "\"\n"
                          << differences(expected, actual);
        }
        // Whole: nothing QSettings found fault with (but the UTF-8 mark,
        // which it reads again as the start of a line of its own), and
        // written again it reads back the same there too.
        const bool marked = bytes.startsWith("\xef\xbb\xbf");
        wholeFiles += parsed.whole;
        // A whole file must raise no QSettings error (a leading mark excepted), and its values,
        // written again, must give QSettings the same texts.
        if (parsed.whole && ((status != QSettings::NoError && !marked) ||
                             qsettings.read(ini::write(parsed.values)) != actual)) {
            ++failures;
            ADD_FAILURE() << "seed " << seed << ", case " << i << " is no whole file: \""
                          << shown(bytes) << "\"";
        }
    }
    // Guards the generator: if too few files come out whole, the check above is barely exercised.
    EXPECT_GT(wholeFiles, 1000) << "seed " << seed;  // the generator makes enough of them
}

// What surprised us in QSettings' reading, each beside a plainer neighbour.
TEST(IniParse, QSettingsQuirksAsItHasThem)
{
    QuietWarnings quiet;
    struct Case {
        const char* what;
        QByteArray bytes;
        Texts texts;
    };
    // A one-character string holding U+0000, built from a QChar because a string literal would end
    // at the NUL.
    const QString nul(QChar(0));
    const std::vector<Case> cases = {
        {"blanks after a UTF-8 mark belong to the first key", "\xef\xbb\xbf k=1\n[s]\n k=2",
         {{" k", "1"}, {"s/k", "2"}}},
        {"a UTF-8 mark first in a value is dropped, later kept", "a=\xef\xbb\xbfx\nb=y\xef\xbb\xbf",
         {{"a", "x"}, {"b", QStringLiteral("y\ufeff")}}},
        {"UTF-8 split by a quote still decodes", "a=\xc3\"\"\xa9",
         {{"a", QStringLiteral("\u00e9")}}},
        {"an unfinished UTF-8 sequence at the end is dropped", "a=x\xc3", {{"a", "x"}}},
        {"a value ending in a lone backslash keeps its blanks", "b=x  \na=x  \\",
         {{"a", "x  "}, {"b", "x"}}},
        {"hex escapes take every digit and wrap", "a=\\x10041\nb=\\101\\x",
         {{"a", "A"}, {"b", "A"}}},
        {"an unknown escape stands for nothing", "a=\\q\\8x", {{"a", "x"}}},
        {"an empty key reads as nothing", "=5", {{"", ""}}},
        {"keys with stray slashes read another key's value",
         "x=1\ns=2\n[]\nx=3\n[s]\n=4\n[a\\]\nb=5",
         {{"x", "1"}, {"s", "2"}, {"/x", "1"}, {"s/", "2"}, {"a//b", ""}}},
        {"a key given by two sections: the greater section name wins",
         "[s]\nb\\c=1\n[s\\b]\nc=2\n[s]\nb\\c=3", {{"s/b/c", "2"}}},
        {"a general key and a section key collide the same way", "[s]\nk=1\n[General]\ns\\k=2",
         {{"s/k", "1"}}},
        {"[%General] reads as General", "[%general]\nk=1\n[general]\nk=2",
         {{"general/k", "1"}, {"k", "2"}}},
        {"%XX is parsed as a number: signs and blanks pass", "[%+1%U 12]\nk=1",
         {{QStringLiteral("\u0001%U 12/k"), "1"}}},
        {"a list with an @ item is a list of variants, which has no text", "a=@x, y\nb=@@x, y",
         {{"a", ""}, {"b", "@x,y"}}},
        {"@String reads its text, NUL and all", "a=@String(x\\0y)", {{"a", "x" + nul + "y"}}},
        {"geometry has no text", "a=@Rect(1 2 3 4)\nb=@Rect(1 2)",
         {{"a", ""}, {"b", "@Rect(1 2)"}}},
        {"@ByteArray goes through Latin-1 and back as UTF-8", "a=@ByteArray(\xc3\xa9)",
         {{"a", QStringLiteral("\ufffd")}}},
        {"@Variant streams", "a=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)", {{"a", "5"}}},
        {"a quote runs over lines", "a=\"x\ny=1\"\nb=2", {{"a", "x\ny=1"}, {"b", "2"}}},
    };
    QSettingsReader qsettings;
    // Each case is checked twice. The QSettings line pins the quirk itself, and the parser line
    // pins the parser to it.
    for (const Case& c : cases) {
        const Texts texts = textsOf(ini::parse(c.bytes).values);
        EXPECT_EQ(texts, c.texts) << c.what << "\n" << differences(c.texts, texts);
        EXPECT_EQ(qsettings.read(c.bytes), c.texts) << c.what << " (QSettings)";
    }
}

// ------------------------------------------------------------ writing

TEST(IniWrite, RandomValuesReadBackTheSameHereAndInQSettings)
{
    QuietWarnings quiet;
    QSettingsReader qsettings;
    const std::uint64_t seed = std::random_device{}();
    std::mt19937_64 rng(seed);
    int failures = 0;
    // Each round writes random Values. The bytes must parse back equal and whole, and must give
    // QSettings the same texts.
    for (int i = 0; i < 1500 && failures < 5; ++i) {
        const ini::Values values = randomValues(rng);
        const QByteArray bytes = ini::write(values);
        const ini::Parsed parsed = ini::parse(bytes);
        const Texts back = qsettings.read(bytes);
        // Values are compared with ==, which ignores entry order.
        if (!(parsed.values == values) || !parsed.whole || back != textsOf(values)) {
            ++failures;
            ADD_FAILURE() << "seed " << seed << ", case " << i << ": \"" << shown(bytes) << "\""
                          << (parsed.whole ? "" : " not whole") << "\nhere:\n"
                          << differences(textsOf(values), textsOf(parsed.values)) << "QSettings:\n"
                          << differences(textsOf(values), back);
        }
    }
}

// Keys that QSettings' own writing would not bring back, and keys that
// cannot keep their own value at all (QSettings looks them up with their
// slashes tidied, and refuses an empty one).
TEST(IniWrite, CornerKeysReadBackAsTheyCan)
{
    QuietWarnings quiet;
    struct Case {
        QString key;
        bool keepsItsValue;
    };
    // Keys with an empty part, or with a slash at an end or doubled, cannot keep their value. The
    // true cases cover section-like names, nested slashes, an escaped slash and INI punctuation.
    const std::vector<Case> cases = {
        {"General/k", true},  {"general/k", true}, {"GENERAL/k", true}, {"%General/k", true},
        {"s/a/b", true},      {"s/a/b/c", true},   {"\\/k", true},      {" s /[k]", true},
        {"s/=;\"", true},     {"", false},         {"/", false},        {"/k", false},
        {"k/", false},        {"s/k/", false},     {"s/k//", false},    {"s//k", false},
        {"//", false},        {"s///", false},
    };
    QSettingsReader qsettings;
    for (const Case& c : cases) {
        ini::Values values;
        values.set(c.key, QStringLiteral("v"));
        const QByteArray bytes = ini::write(values);
        const ini::Parsed parsed = ini::parse(bytes);
        const Texts back = qsettings.read(bytes);
        EXPECT_EQ(back, textsOf(parsed.values)) << shown(c.key) << ": " << shown(bytes);
        // Even when the value is lost, the parser must still hold the key itself, exactly once.
        ASSERT_TRUE(parsed.values.contains(c.key)) << shown(c.key) << ": " << shown(bytes);
        EXPECT_EQ(parsed.values.size(), 1) << shown(c.key);
        EXPECT_EQ(parsed.values.value(c.key) == "v", c.keepsItsValue) << shown(c.key);
        // whole must be false exactly when the key reads back something other than its own value.
        EXPECT_EQ(parsed.whole, c.keepsItsValue) << shown(c.key) << ": " << shown(bytes);
    }
}

TEST(IniWrite, TextsQSettingsWouldNotReadBackGoEscaped)
{
    const QString nul(QChar(0));
    const QString lone(QChar(0xd800));
    struct Case {
        QString text;
        QByteArray line;
    };
    // A character after an escape is escaped too when it could join that escape. The digit after
    // \0 becomes \x31, and b after \x7f becomes \x62 because b is a hex digit. The x after \x31
    // stays literal because it is not one.
    const std::vector<Case> cases = {
        {"a" + nul + "1b", "k=a\\0\\x31\\x62\n"},
        {"a\x7f" "b", "k=a\\x7f\\x62\n"},
        {lone + "1x", "k=\\xd800\\x31x\n"},
        {"x" + lone, "k=x\\xd800\n"},
        {QStringLiteral("\ufeffx\ufeff"), "k=\\xfeffx\xef\xbb\xbf\n"},
        {"@x, y", "k=\"@@x, y\"\n"},
        {" x\t", "k=\" x\\t\"\n"},
        {"\x01" "2", "k=\\x1\\x32\n"},
    };
    for (const Case& c : cases) {
        ini::Values values;
        values.set(QStringLiteral("k"), c.text);
        // The [General] header comes first even for a lone key with no section.
        EXPECT_EQ(ini::write(values), "[General]\n" + c.line) << shown(c.text);
        const ini::Parsed back = ini::parse(ini::write(values));
        EXPECT_EQ(back.values.value(QStringLiteral("k")), c.text) << shown(c.text);
        EXPECT_TRUE(back.whole) << shown(c.text);
    }
}

// QSettings on Linux writes sections and keys sorted by name, [General]
// first; so does write(), whatever order the values were set in: the game's
// data comes out as the very bytes QSettings wrote.
TEST(IniWrite, GameDataAsQSettingsWritesIt)
{
    const char* const keys[] = {"machinepay", "winroll", "reelspeed", "amountinvested", "wager",
                                "total",      "bank",    "games"};
    const std::uint64_t seed = std::random_device{}();
    std::mt19937_64 rng(seed);
    QTemporaryDir dir;
    for (int round = 0; round < 40; ++round) {
        QMap<QString, QString> data;  // sorted as QSettings sorts
        const QString path = dir.filePath(QStringLiteral("game%1.ini").arg(round));
        {
            QSettings s(path, QSettings::IniFormat);
            for (int p = 1; p <= 6; ++p) {
                for (const char* key : keys) {
                    QString text;
                    // One text in three is up to 13 printable ASCII characters. The rest are
                    // numbers from -2000000000 to 1999999999.
                    if (rng() % 3 == 0) {
                        const int n = int(rng() % 14);
                        for (int i = 0; i < n; ++i)
                            text += QChar(char16_t(0x20 + rng() % 0x5f));
                    } else {
                        text = QString::number(qint64(rng() % 4000000000) - 2000000000);
                    }
                    const QString full =
                        QStringLiteral("player%1/%2").arg(p).arg(QLatin1StringView(key));
                    s.setValue(full, text);
                    data.insert(full, text);
                }
            }
            const QString current = QString::number(1 + rng() % 6);
            s.setValue("currentplayer", current);
            data.insert("currentplayer", current);
        }
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray expected = f.readAll();

        // Set in the game's own order, not QSettings'.
        ini::Values values;
        // Players are set from 6 down to 1, so the output matches only if write() sorts.
        for (int p = 6; p >= 1; --p)
            for (const char* key : keys) {
                const QString full = QStringLiteral("player%1/%2").arg(p).arg(QLatin1StringView(key));
                values.set(full, data.value(full));
            }
        values.set("currentplayer", data.value("currentplayer"));
        EXPECT_EQ(ini::write(values), expected) << "seed " << seed << ", round " << round;
        // The file QSettings wrote must also parse whole and be rewritten byte for byte.
        const ini::Parsed parsed = ini::parse(expected);
        EXPECT_TRUE(parsed.whole) << "seed " << seed << ", round " << round;
        EXPECT_EQ(ini::write(parsed.values), expected) << "seed " << seed << ", round " << round;
    }
}

TEST(IniWrite, SectionsAndKeysSortedGeneralFirst)
{
    ini::Values values;
    values.set("b/y", "1");
    values.set("top", "2");
    values.set("a/x", "3");
    values.set("b/a", "4");
    // Keys without a section go under [General] first, then sections a and b with their keys
    // sorted, each section after the first preceded by a blank line.
    EXPECT_EQ(ini::write(values), "[General]\ntop=2\n\n[a]\nx=3\n\n[b]\na=4\ny=1\n");
    // No values give no bytes at all, not even a header.
    EXPECT_EQ(ini::write({}), "");
}

// ------------------------------------------------------------ whole

TEST(IniWhole, TellsWhatReadsBackAsItWas)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        bool whole;
    };
    const std::vector<Case> cases = {
        {"empty", "", true},
        {"blank lines", "\n  \n\t\r\n", true},
        {"only a comment", "; nothing here\n", true},
        {"CRLF", "[player1]\r\nbank=5\r\nname=Ann\r\n", true},
        {"UTF-8 mark", "\xef\xbb\xbf[player1]\nbank=5\n", true},
        {"keys before any section", "top=1\n[s]\nk=2\n", true},
        {"a comment after a header", "[s] ; the first\nk=1 ; one\n", true},
        {"quoted over two lines", "[s]\nk=\"one\ntwo\"\n", true},
        {"escapes", "[s]\nk=a\\tb\\x41\\\"\\\\\\0\n", true},
        {"a list", "[s]\nlist=a, b, c\n", true},
        {"@@", "[s]\nat=@@at\n", true},
        {"a raw DEL in a name", "[s]\nname=a\x7f" "b\n", true},
        {"a raw DEL in a key", "[s]\nk\x7f=1\n", true},
        {"[General] then another", "[General]\nk=1\n[s]\nk=2\n", true},
        {"%General", "[%General]\nk=1\n[General]\nk=2\n", true},
        // One section, read whole either way: nothing is lost.
        {"keys before any section, then [General]", "top=1\n[General]\nk=2\n", true},
        {"a key before any section and in [General]", "k=1\n[General]\nk=2\n", false},
        {"binary garbage", QByteArray("\x00\x01\x02\xff\xfe", 5), false},
        {"invalid UTF-8", "[s]\nname=\xc3\x28\n", false},
        {"an encoded surrogate", "[s]\nname=\xed\xa0\x80\n", false},
        {"a control character", "[s]\nname=a\x01" "b\n", false},
        {"a NUL", QByteArray("[s]\nname=a\0b\n", 13), false},
        {"an open quote", "[s]\nname=\"Ann\nbank=5\n", false},
        {"a header without ]", "[player1\nbank=5\n", false},
        {"text after a header", "[player1] x\nbank=5\n", false},
        {"a line that is no key", "[s]\nbank 5\n", false},
        {"a section twice", "[s]\na=1\n[t]\nb=2\n[s]\nc=3\n", false},
        {"a section twice, once with blanks", "[player1]\na=1\n[ player1 ]\nb=2\n", false},
        {"a section twice, once escaped", "[s]\na=1\n[%73]\nb=2\n", false},
        {"[General] twice by case", "[General]\na=1\n[general]\nb=2\n", false},
        {"a key twice", "[s]\na=1\na=2\n", false},
        {"a key twice through sections", "[s]\nb\\c=1\n[s\\b]\nc=2\n", false},
        {"an empty key", "=1\n", false},
        {"a key that reads another's value", "[s]\nk%2F=1\n", false},
        {"a backslash takes the =", "[s]\nk\\=1\n", false},
        {"an empty section name", "[]\nk=1\n", false},
    };
    // Each case prints its label and bytes when the flag differs.
    for (const Case& c : cases)
        EXPECT_EQ(ini::parse(c.bytes).whole, c.whole) << c.what << ": " << shown(c.bytes);
}

// ------------------------------------------------------------ size

// Linear in the file: these would take minutes if any step were quadratic.
TEST(IniParse, LargeFilesInOneGo)
{
    ini::Values values;
    // 2000 sections of 100 keys give 200000 values. Each value holds a comma and quotes, so the
    // writer must quote or escape every one.
    for (int s = 0; s < 2000; ++s)
        for (int k = 0; k < 100; ++k)
            values.set(QStringLiteral("player%1/key%2").arg(s).arg(k),
                       QStringLiteral("value, \"%1\"").arg(s * 100 + k));
    const QByteArray bytes = ini::write(values);
    const ini::Parsed parsed = ini::parse(bytes);
    EXPECT_TRUE(parsed.whole);
    EXPECT_EQ(parsed.values.size(), 200000);
    EXPECT_TRUE(parsed.values == values);

    // One section given again and again, one key given again and again.
    QByteArray repeated;
    // Each round repeats [s] with k=i and adds a new key k<i> to [t]. That gives 100000 keys in t
    // plus s/k, which is 100001 entries, with the last s/k (99999) winning; the repeats make the
    // file not whole.
    for (int i = 0; i < 100000; ++i)
        repeated += "[s]\nk=" + QByteArray::number(i) + "\n[t]\nk" + QByteArray::number(i) + "=1\n";
    const ini::Parsed again = ini::parse(repeated);
    EXPECT_FALSE(again.whole);
    EXPECT_EQ(again.values.size(), 100001);
    EXPECT_EQ(again.values.value("s/k"), "99999");

    // One long value of escapes, and a quote left open over a long tail.
    const QByteArray escapes = "k=" + QByteArray(1000000, 'x').replace("x", "\\t");
    EXPECT_EQ(ini::parse(escapes).values.value("k").size(), 1000000);
    // An opening quote that never closes, followed by 500000 lines of a=b.
    const QByteArray open = "k=\"" + QByteArray(500000, '\n').replace("\n", "a=b\n");
    EXPECT_FALSE(ini::parse(open).whole);
}

// ------------------------------------------------------------ Values

TEST(IniValues, KeepOrderReplaceInPlaceAndCompareWhateverTheOrder)
{
    ini::Values a;
    a.set("x", "1");
    a.set("y", "2");
    a.set("z", "3");
    // Setting x again replaces its text in place: x stays first in entries().
    a.set("x", "4");
    a.remove("y");
    // Removing an absent key changes nothing.
    a.remove("nothing");
    ASSERT_EQ(a.size(), 2);
    EXPECT_EQ(a.entries().at(0), ini::Values::Entry("x", "4"));
    EXPECT_EQ(a.entries().at(1), ini::Values::Entry("z", "3"));
    EXPECT_EQ(a.value("z"), "3");
    EXPECT_FALSE(a.contains("y"));
    EXPECT_EQ(a.value("y"), QString());

    ini::Values b;
    b.set("z", "3");
    b.set("x", "4");
    // Same keys and texts in another order still compare equal.
    EXPECT_TRUE(a == b);
    b.set("x", "5");
    EXPECT_FALSE(a == b);
    b.set("x", "4");
    // An extra key makes the two differ even when its text is empty.
    b.set("w", "");
    EXPECT_FALSE(a == b);
    b.remove("w");
    b.remove("z");
    // z, removed and set again, moves to the end of b's order, and b still equals a.
    b.set("z", "3");
    EXPECT_TRUE(a == b);
    EXPECT_EQ(b.value("z"), "3");
}

} // namespace inifile_test
