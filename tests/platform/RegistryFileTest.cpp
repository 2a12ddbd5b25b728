#include <gtest/gtest.h>

#include "platform/registry/RegistryFile.h"

using namespace platform::registry;

namespace {

RegValue Text(const QString& name, const QString& text) {
    return RegValue{name, ValueType::String, 0, text};
}
RegValue Number(const QString& name, uint32_t n) {
    return RegValue{name, ValueType::Number, n, {}};
}

}  // namespace

TEST(RegistryFile, EveryStringSurvivesTheTextForm) {
    // Each sample holds something the quoted form could lose: no text at all, quotes and
    // backslashes, line ends inside a value, a backslash before an ordinary n, halves of surrogate
    // pairs that UTF-8 cannot carry, control characters, and text that looks like a number value.
    const QString samples[] = {
        QString(),
        QStringLiteral("plain"),
        QStringLiteral("\"quoted\" and \\back\\slashes\\"),
        QStringLiteral("line\nbreak\r\nand\ttab"),
        QStringLiteral("\\n is not a line break"),
        QStringLiteral("caf\u00e9 \u65e5\u672c \U0001F600"),
        QString(QChar(0xd800)) + QStringLiteral("lone") + QChar(0xdc00),
        QStringLiteral("\x01\x1f\x7f]=@;"),
        QStringLiteral("dword:00000001"),
    };
    RegTree tree;
    RegKey& key =
        tree.Make(Root::HKEY_CLASSES_ROOT, {QStringLiteral("k]ey"), QStringLiteral("\u00c9t\u00e9")});
    uint32_t i = 0;
    for (const QString& s : samples) {
        // The sample is also the value's name, so names go through the same escapes as text. The
        // empty sample needs another name because the empty name belongs to the default value
        // added after the loop.
        key.AddValue(Text(s.isEmpty() ? QStringLiteral("empty") : s, s));
        key.AddValue(Number(QStringLiteral("n%1").arg(i), 0xfffffff0u + i));
        ++i;
    }
    key.AddValue(Text(QString(), QStringLiteral("default")));
    tree.Make(Root::HKEY_LOCAL_MACHINE, {QStringLiteral("Empty Key")});

    const QByteArray text = FormatRegistry(tree);
    RegTree back;
    ASSERT_TRUE(ParseRegistry(text, back)) << text.toStdString();
    // The lookup swaps the case of the names, É for é included, so it fails if only ASCII letters
    // are folded.
    const RegKey* got =
        back.Find(Root::HKEY_CLASSES_ROOT, {QStringLiteral("K]EY"), QStringLiteral("\u00e9t\u00e9")});
    ASSERT_TRUE(got);
    ASSERT_EQ(got->values.size(), key.values.size());
    for (size_t v = 0; v < key.values.size(); ++v) {
        SCOPED_TRACE(v);
        EXPECT_EQ(got->values[v].name, key.values[v].name);
        EXPECT_EQ(got->values[v].type, key.values[v].type);
        EXPECT_EQ(got->values[v].text, key.values[v].text);
        EXPECT_EQ(got->values[v].number, key.values[v].number);
    }
    EXPECT_TRUE(back.Find(Root::HKEY_LOCAL_MACHINE, {QStringLiteral("empty key")}));
    // Writing the parsed tree again must give the same bytes, so a load and a save leave written
    // text as it was.
    EXPECT_EQ(FormatRegistry(back), text);
}

TEST(RegistryFile, ReadsAHandEditedFile) {
    const QByteArray text =
        "\xEF\xBB\xBFREGEDIT4\r\n"
        "; edited by hand\r\n"
        "\r\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Belvaresco Digital\\Belvaresco View]\r\n"
        "\"Rescale Type\"=dword:7\r\n"
        "\"InstallPath\"=\"\\\\Program Files\\\\Orvanel\"\r\n"
        "[hkey_classes_root\\.alb]\n"
        "@=\"ovalbum\"\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\belvaresco digital\\belvaresco view]\n"
        "\"rescale type\"=DWORD:0000000A\n";
    // An ASCII file is read from its bytes, any other decoded first: both ways read the same.
    for (const QByteArray& variant : {text, text + "; caf\xC3\xA9\r\n"}) {
        SCOPED_TRACE(variant.size());
        RegTree tree;
        size_t entries = 0;
        ASSERT_TRUE(ParseRegistry(variant, tree, &entries));
        // Three keys and two values, a key and its default value: the repeated ones count once.
        EXPECT_EQ(entries, 7u);
        const RegKey* settings =
            tree.Find(Root::HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Belvaresco Digital\\"
                                                               "Belvaresco View")
                                                    .split(QLatin1Char('\\')));
        ASSERT_TRUE(settings);
        ASSERT_EQ(settings->values.size(), 2u);
        EXPECT_EQ(settings->Value(QStringLiteral("RESCALE TYPE"))->number, 10u);
        EXPECT_EQ(settings->Value(QStringLiteral("InstallPath"))->text,
                  QStringLiteral("\\Program Files\\Orvanel"));
        const RegKey* alb = tree.Find(Root::HKEY_CLASSES_ROOT, {QStringLiteral(".ALB")});
        ASSERT_TRUE(alb);
        EXPECT_EQ(alb->Value(QString())->text, QStringLiteral("ovalbum"));
    }
}

TEST(RegistryFile, RefusesAnythingElse) {
    const std::string hugeLine =
        "REGEDIT4\n[HKEY_CLASSES_ROOT\\a]\n\"v\"=\"" + std::string(kMaxFileBytes, 'x') + "\"\n";
    const struct {
        const char* name;
        QByteArray text;
    } cases[] = {
        {"empty", ""},
        {"no header", "[HKEY_CLASSES_ROOT\\a]\n@=\"x\"\n"},
        {"other header", "Windows Registry Editor Version 5.00\n"},
        {"binary junk", QByteArray("\x7f"
                                   "ELF\x02\x01\x01\0\0\0",
                                   10)},
        {"zero byte", QByteArray("REGEDIT4\n[HKEY_CLASSES_ROOT\\a]\n@=\"x\0y\"\n", 39)},
        {"not UTF-8", "REGEDIT4\n[HKEY_CLASSES_ROOT\\a]\n@=\"caf\xe9\"\n"},
        {"value before any key", "REGEDIT4\n@=\"x\"\n"},
        {"unknown root", "REGEDIT4\n[HKEY_CURRENT_USER\\a]\n"},
        {"root with trailing backslash", "REGEDIT4\n[HKEY_CLASSES_ROOT\\]\n"},
        {"empty key name", "REGEDIT4\n[HKEY_CLASSES_ROOT\\a\\\\b]\n"},
        {"control character in a key name", "REGEDIT4\n[HKEY_CLASSES_ROOT\\a\x01z]\n"},
        {"unclosed section", "REGEDIT4\n[HKEY_CLASSES_ROOT\\a\n"},
        {"truncated string", "REGEDIT4\n[HKEY_CLASSES_ROOT\\a]\n\"v\"=\"abc"},
        {"truncated escape", "REGEDIT4\n[HKEY_CLASSES_ROOT\\a]\n\"v\"=\"abc\\"},
        {"unknown escape", "REGEDIT4\n[HKEY_CLASSES_ROOT\\a]\n\"v\"=\"a\\qb\"\n"},
        {"short unicode escape", "REGEDIT4\n[HKEY_CLASSES_ROOT\\a]\n\"v\"=\"\\u12\"\n"},
        {"bad unicode escape", "REGEDIT4\n[HKEY_CLASSES_ROOT\\a]\n\"v\"=\"\\u12g4\"\n"},
        {"text after string", "REGEDIT4\n[HKEY_CLASSES_ROOT\\a]\n\"v\"=\"a\" x\n"},
        {"missing equals", "REGEDIT4\n[HKEY_CLASSES_ROOT\\a]\n\"v\" \"a\"\n"},
        {"dword too long", "REGEDIT4\n[HKEY_CLASSES_ROOT\\a]\n\"v\"=dword:123456789\n"},
        {"dword not hex", "REGEDIT4\n[HKEY_CLASSES_ROOT\\a]\n\"v\"=dword:12x4\n"},
        {"dword empty", "REGEDIT4\n[HKEY_CLASSES_ROOT\\a]\n\"v\"=dword:\n"},
        {"other value type", "REGEDIT4\n[HKEY_CLASSES_ROOT\\a]\n\"v\"=hex:01,02\n"},
        {"over the size cap", QByteArray::fromStdString(hugeLine)},
    };
    for (const auto& c : cases) {
        // Each also with a line that is not ASCII, so that the decoding parser refuses it too.
        for (const QByteArray& variant : {c.text, c.text + "\n; caf\xC3\xA9\n"}) {
            SCOPED_TRACE(std::string(c.name) + (variant.size() == c.text.size() ? "" : ", not ASCII"));
            RegTree tree;
            tree.Make(Root::HKEY_CLASSES_ROOT, {QStringLiteral("stale")});
            EXPECT_FALSE(ParseRegistry(variant, tree));
            EXPECT_TRUE(tree.roots[0].children.empty() && tree.roots[1].children.empty());
        }
    }
}

TEST(RegistryFile, KeyPathsSplitIntoValidNames) {
    QStringList parts;
    EXPECT_TRUE(SplitKeyPath(QStringLiteral("Software\\Belvaresco Digital\\Belvaresco View"), parts));
    EXPECT_EQ(parts.size(), 3);
    // An empty path is valid and has no parts, and the three parts from the call before must be
    // cleared.
    EXPECT_TRUE(SplitKeyPath(QString(), parts));
    EXPECT_TRUE(parts.isEmpty());
    for (const QString& bad : {QStringLiteral("\\a"), QStringLiteral("a\\"), QStringLiteral("a\\\\b"),
                               QStringLiteral("a\nb"), QString(256, QLatin1Char('k')), QString(QChar(0xd800)),
                               QStringList(kMaxKeyDepth + 1, QStringLiteral("k")).join(QLatin1Char('\\'))}) {
        SCOPED_TRACE(bad.left(40).toStdString());
        EXPECT_FALSE(SplitKeyPath(bad, parts));
    }
}

TEST(RegistryFile, NamesMatchWithoutLetterCaseBeyondAsciiAndAfterRemovals) {
    // A few names are walked, many go through the index; both ways the folded forms of letters
    // outside ASCII and outside the basic plane find their names too.
    for (const int count : {3, 2000}) {
        SCOPED_TRACE(count);
        RegKey key;
        for (int i = 0; i < count; ++i) key.AddChild(QStringLiteral("Key%1").arg(i));
        key.AddChild(QStringLiteral("Äpfel"));
        key.AddChild(QString::fromUtf8("\xF0\x90\x90\x80"));  // U+10400, whose small letter is U+10428
        const size_t last = size_t(count) - 1;
        EXPECT_EQ(key.Child(QStringLiteral("äPFEL")), &key.children[last + 1]);
        EXPECT_EQ(key.Child(QString::fromUtf8("\xF0\x90\x90\xA8")), &key.children[last + 2]);
        EXPECT_EQ(key.Child(QStringLiteral("KEY%1").arg(count - 1)), &key.children[last]);
        EXPECT_EQ(key.Child(QStringLiteral("Key%1").arg(count)), nullptr);
        EXPECT_EQ(key.Child(QStringLiteral("Key1\u00e4")), nullptr);
        EXPECT_EQ(key.Child(QStringLiteral("Äpfe")), nullptr);
        EXPECT_EQ(&key.ChildOrNew(QStringLiteral("KEY1")), key.Child(QStringLiteral("key1")));
        EXPECT_EQ(key.children.size(), last + 3);
        key.RemoveChild(key.Child(QStringLiteral("key0")));
        EXPECT_EQ(key.Child(QStringLiteral("key0")), nullptr);
        ASSERT_TRUE(key.Child(QStringLiteral("key1")));
        EXPECT_EQ(key.Child(QStringLiteral("key1"))->name, QStringLiteral("Key1"));
        EXPECT_EQ(key.Child(QStringLiteral("äpfel")), &key.children[last]);
        const RegKey* made = &key.ChildOrNew(QStringLiteral("key0"));
        EXPECT_EQ(made, &key.children.back());
        EXPECT_EQ(made->name, QStringLiteral("key0"));
    }
}

TEST(RegistryFile, ManyKeysSideBySideReadAsFew) {
    // Past a few children a root makes room for all the sections to come; a section named again,
    // in another letter case, still adds to the key it named first.
    QByteArray text = "REGEDIT4\n";
    for (int i = 0; i < 300; ++i) text += "[HKEY_CLASSES_ROOT\\k" + QByteArray::number(i) + "]\n@=\"v\"\n";
    text += "[HKEY_CLASSES_ROOT\\K7]\n\"more\"=dword:1\n[HKEY_CLASSES_ROOT\\k7\\sub]\n";
    RegTree tree;
    size_t entries = 0;
    ASSERT_TRUE(ParseRegistry(text, tree, &entries));
    const RegKey& root = tree.RootKey(Root::HKEY_CLASSES_ROOT);
    ASSERT_EQ(root.children.size(), 300u);
    EXPECT_EQ(entries, 300u + 300u + 2u);
    for (const int i : {0, 7, 8, 299}) {
        const RegKey* key = root.Child(QStringLiteral("K%1").arg(i));
        ASSERT_TRUE(key) << i;
        EXPECT_EQ(key, &root.children[size_t(i)]);
        EXPECT_EQ(key->Value(QString())->text, QStringLiteral("v"));
    }
    const RegKey* seven = root.Child(QStringLiteral("k7"));
    EXPECT_EQ(seven->values.size(), 2u);
    EXPECT_TRUE(seven->Child(QStringLiteral("SUB")));
    EXPECT_EQ(root.Child(QStringLiteral("k300")), nullptr);
}

TEST(RegistryFile, NamesAndTextsOfEveryLengthReadWhole) {
    // The ASCII reader copies and searches several characters at a time: every length up to a few
    // chunks, each name found again in another letter case, and the file ending in a text without a
    // line end, must read back exactly as written.
    auto spelled = [](int length, int shift) {
        QByteArray s;
        for (int i = 0; i < length; ++i) s += char('A' + (i + shift) % 26);
        return s;
    };
    QByteArray text = "REGEDIT4\n";
    for (int length = 1; length <= 40; ++length)
        text += "[HKEY_CLASSES_ROOT\\" + spelled(length, 0) + "]\n\"" + spelled(length, 1) + "\"=\"" +
                spelled(length, 2) + "\"\n[HKEY_CLASSES_ROOT\\" + spelled(length, 0) + "\\sub]\n";
    text += "[HKEY_CLASSES_ROOT\\last]\n@=\"" + spelled(23, 3) + "\"";
    RegTree tree;
    ASSERT_TRUE(ParseRegistry(text, tree));
    const RegKey& root = tree.RootKey(Root::HKEY_CLASSES_ROOT);
    EXPECT_EQ(root.children.size(), 41u);
    for (int length = 1; length <= 40; ++length) {
        SCOPED_TRACE(length);
        const RegKey* key = root.Child(QString::fromLatin1(spelled(length, 0)).toLower());
        ASSERT_TRUE(key);
        EXPECT_EQ(key, &root.children[size_t(length - 1)]);
        EXPECT_TRUE(key->Child(QStringLiteral("SUB")));
        EXPECT_EQ(key->name, QString::fromLatin1(spelled(length, 0)));
        const RegValue* value = key->Value(QString::fromLatin1(spelled(length, 1)).toLower());
        ASSERT_TRUE(value);
        EXPECT_EQ(value->name, QString::fromLatin1(spelled(length, 1)));
        EXPECT_EQ(value->text, QString::fromLatin1(spelled(length, 2)));
    }
    const RegKey* last = root.Child(QStringLiteral("LAST"));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->Value(QString())->text, QString::fromLatin1(spelled(23, 3)));
}
