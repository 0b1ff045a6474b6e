/*
 * Pulls XML tokens one at a time from a UTF-8 byte buffer: start and end elements, characters,
 * comments, end of document, or Invalid. ReadNext dispatches to ReadTag for anything starting with
 * "<" and handles text itself. The names of open elements are kept on a stack, so each end tag
 * must match the innermost one and the input must end with none open. Names and raw attribute
 * values are views into the buffer, not copies. The first failure records its message and turns
 * the token Invalid; later failures keep that first message. Text that is only white space is
 * decoded when Text asks for it; other text and non-plain attribute values are decoded at once, so
 * their faults are reported on the token that holds them.
 */
#include "common/TemplateXmlReader.h"

#include <algorithm>
#include <array>

namespace qlx {

namespace {

// The ASCII characters of XML names: 1 may start one, 2 only follow.
constexpr auto kNameChars = [] {
    // 1 marks ASCII letters, "_" and ":", and 2 marks digits, "-" and ".". Every other byte,
    // including all bytes from 0x80 up, stays 0, so such a byte can neither start nor continue a
    // name.
    std::array<unsigned char, 256> table{};
    for (int c = 'a'; c <= 'z'; ++c) {
        table[size_t(c)] = 1;
        table[size_t(c - 'a' + 'A')] = 1;
    }
    table['_'] = table[':'] = 1;
    for (int c = '0'; c <= '9'; ++c) {
        table[size_t(c)] = 2;
    }
    table['-'] = table['.'] = 2;
    return table;
}();

bool NameStart(char c) {
    return kNameChars[static_cast<unsigned char>(c)] == 1;
}

bool NameChar(char c) {
    return kNameChars[static_cast<unsigned char>(c)] != 0;
}

bool Space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A character reference's code point, when it names a character XML allows.
bool CharacterReference(QByteArrayView digits, char32_t& code) {
    // The caller has already removed "&#". A leading "x" selects hexadecimal, so "x41" and "65"
    // both give 0x41.
    const bool hex = digits.startsWith('x');
    if (hex) {
        digits = digits.sliced(1);
    }
    // At most 8 digits keeps the value inside char32_t: the largest is 0xFFFFFFFF in hex, and
    // 99999999 in decimal.
    if (digits.isEmpty() || digits.size() > 8) {
        return false;
    }
    code = 0;
    for (const char c : digits) {
        int digit = -1;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (hex && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (hex && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        }
        if (digit < 0) {
            return false;
        }
        code = code * (hex ? 16 : 10) + char32_t(digit);
    }
    // Only the characters XML allows pass. For example, "&#0;" gives 0 and "&#xD800;" gives a
    // surrogate, and both are refused.
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
           (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

} // namespace

TemplateXmlReader::TemplateXmlReader(const QByteArray& xml) : xml_(xml) {
    // A UTF-8 byte order mark is skipped. The check in ReadTag that the declaration comes first
    // allows for it.
    if (xml_.startsWith("\xEF\xBB\xBF")) {
        pos_ = 3;
    }
}

TemplateXmlReader::Token TemplateXmlReader::Fail(const QString& why) {
    // Only the first failure's message is kept, so an error found while unwinding does not hide
    // its cause.
    if (error_.isEmpty()) {
        error_ = why;
    }
    token_ = Token::Invalid;
    return token_;
}

int TemplateXmlReader::LineNumber() const {
    const qsizetype end = std::min(pos_, xml_.size());
    return 1 + int(std::count(xml_.constData(), xml_.constData() + end, '\n'));
}

const QString& TemplateXmlReader::Text() {
    // textEnd_ >= 0 means white space was read but not yet decoded. Clearing it makes later calls
    // return the cached text_.
    if (textEnd_ >= 0) {
        text_.clear();
        AppendText(textBegin_, textEnd_, false, text_); // checked when the token was read
        textEnd_ = -1;
    }
    return text_;
}

const TemplateXmlReader::Attribute* TemplateXmlReader::FindAttribute(QByteArrayView name) const {
    for (const Attribute& attribute : attributes_) {
        if (attribute.name == name) {
            return &attribute;
        }
    }
    return nullptr;
}

void TemplateXmlReader::SkipSpace() {
    while (pos_ < xml_.size() && Space(xml_[pos_])) {
        ++pos_;
    }
}

bool TemplateXmlReader::ReadName(QByteArrayView& name) {
    const qsizetype start = pos_;
    // Fails without moving pos_ when the current byte cannot start a name.
    if (pos_ >= xml_.size() || !NameStart(xml_[pos_])) {
        Fail(QStringLiteral("a name was expected"));
        return false;
    }
    while (pos_ < xml_.size() && NameChar(xml_[pos_])) {
        ++pos_;
    }
    name = QByteArrayView(xml_.constData() + start, pos_ - start);
    return true;
}

// Appends the characters of xml_[begin, end) with references resolved and line ends made
// "\n"; in an attribute value white space becomes spaces and "<" is refused.
bool TemplateXmlReader::AppendText(qsizetype begin, qsizetype end, bool attribute, QString& out) {
    const char* data = xml_.constData();
    const QByteArrayView raw(data + begin, end - begin);
    // A range with nothing to translate is converted in one fromUtf8 call. The ascii flag lets the
    // replacement-character check below be skipped for pure ASCII.
    bool plain = true;
    bool ascii = true;
    for (const char c : raw) {
        if (c == '&' || c == '\r' || (attribute && (c == '\t' || c == '\n' || c == '<'))) {
            plain = false;
        }
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
        }
    }
    const qsizetype first = out.size();
    if (plain && out.isEmpty()) {
        out = QString::fromUtf8(raw);
    } else if (plain) {
        out += QString::fromUtf8(raw);
    } else {
        qsizetype run = begin;
        for (qsizetype i = begin; i < end; ++i) {
            const char c = data[i];
            if (c != '&' && c != '\r' && !(attribute && (c == '\t' || c == '\n' || c == '<'))) {
                continue;
            }
            // The bytes since the last special character are flushed before that character is
            // handled.
            out += QString::fromUtf8(data + run, i - run);
            run = i + 1;
            if (c == '<') {
                Fail(QStringLiteral("\"<\" in an attribute value"));
                return false;
            }
            if (c == '\r') {
                // A CR LF pair becomes one character, as does a lone CR. For example, "a\r\nb"
                // becomes "a\nb" as text and "a b" as an attribute value.
                if (i + 1 < end && data[i + 1] == '\n') {
                    ++i;
                    ++run;
                }
                out += attribute ? u' ' : u'\n';
                continue;
            }
            // Only tab or newline in an attribute value reaches here, and it becomes a space.
            if (c != '&') {
                out += u' ';
                continue;
            }
            // semicolon is counted from the "&". For "&amp;" it is 4, so the reference is the 3
            // bytes "amp".
            const qsizetype semicolon = QByteArrayView(data + i, end - i).indexOf(';');
            if (semicolon < 0) {
                Fail(QStringLiteral("an \"&\" that starts no reference"));
                return false;
            }
            const QByteArrayView reference(data + i + 1, semicolon - 1);
            if (reference == "amp") {
                out += u'&';
            } else if (reference == "lt") {
                out += u'<';
            } else if (reference == "gt") {
                out += u'>';
            } else if (reference == "quot") {
                out += u'"';
            } else if (reference == "apos") {
                out += u'\'';
            } else if (char32_t code = 0;
                       reference.startsWith('#') && CharacterReference(reference.sliced(1), code)) {
                out += QString::fromUcs4(&code, 1);
            } else {
                Fail(QStringLiteral("an unknown reference &%1;")
                         .arg(QString::fromLatin1(reference.data(), reference.size())));
                return false;
            }
            // Moves i onto the ";", so the next run starts after it.
            i += semicolon;
            run = i + 1;
        }
        out += QString::fromUtf8(data + run, end - run);
    }
    // Bytes that are not UTF-8 come out as replacement characters: refused, unless written.
    if (!ascii && QStringView(out).mid(first).contains(QChar::ReplacementCharacter) &&
        !raw.contains("\xEF\xBF\xBD")) {
        Fail(QStringLiteral("text that is not UTF-8"));
        return false;
    }
    return true;
}

TemplateXmlReader::Token TemplateXmlReader::ReadNext() {
    if (AtEnd()) {
        return token_;
    }
    // Attributes belong to the last start tag only, so every other token leaves none.
    attributes_.clear();
    // Set by a self-closing tag. "<a/>" yields StartElement and then, on the next call, EndElement
    // for "a" without reading input.
    if (pendingEnd_) {
        pendingEnd_ = false;
        name_ = open_.back();
        open_.pop_back();
        return token_ = Token::EndElement;
    }
    const qsizetype size = xml_.size();
    // Running out of input is an error while elements are open or before any element was seen.
    if (pos_ >= size) {
        if (!open_.empty()) {
            return Fail(QStringLiteral("the document ends inside <%1>")
                            .arg(QString::fromLatin1(open_.back().data(), open_.back().size())));
        }
        if (!rootSeen_) {
            return Fail(QStringLiteral("a document without an element"));
        }
        return token_ = Token::EndDocument;
    }
    if (xml_[pos_] != '<') {
        qsizetype end = xml_.indexOf('<', pos_);
        if (end < 0) {
            end = size;
        }
        // Text ends at the next "<" or at the end of input.
        whitespace_ = std::all_of(xml_.constData() + pos_, xml_.constData() + end, Space);
        // White space outside the document element is skipped by reading the next token instead.
        if (open_.empty() && whitespace_) {
            pos_ = end; // white space around the document element is no text
            return ReadNext();
        }
        textEnd_ = -1;
        if (whitespace_) {
            textBegin_ = pos_; // made only when asked for; it cannot be faulty
            textEnd_ = end;
        } else {
            text_.clear();
            if (!AppendText(pos_, end, false, text_)) {
                return token_;
            }
        }
        pos_ = end;
        // pos_ has already moved past the text, so the line reported for this failure is the one
        // where the text ends.
        if (open_.empty() && !whitespace_) {
            return Fail(QStringLiteral("text outside the document element"));
        }
        return token_ = Token::Characters;
    }
    return ReadTag();
}

TemplateXmlReader::Token TemplateXmlReader::ReadTag() {
    const char second = pos_ + 1 < xml_.size() ? xml_[pos_ + 1] : '\0';
    // Comment text is kept exactly as written, with no references resolved. Resetting textEnd_
    // makes Text return it.
    if (second == '!' && QByteArrayView(xml_).sliced(pos_).startsWith("<!--")) {
        const qsizetype end = xml_.indexOf("-->", pos_ + 4);
        if (end < 0) {
            return Fail(QStringLiteral("an unended comment"));
        }
        textEnd_ = -1;
        text_ = QString::fromUtf8(xml_.constData() + pos_ + 4, end - pos_ - 4);
        pos_ = end + 3;
        return token_ = Token::Comment;
    }
    if (second == '?') {
        const qsizetype end = xml_.indexOf("?>", pos_ + 2);
        if (end < 0) {
            return Fail(QStringLiteral("an unended processing instruction"));
        }
        const QByteArrayView instruction(xml_.constData() + pos_ + 2, end - pos_ - 2);
        // Only "xml" followed by white space or the end is the declaration. Any other processing
        // instruction is skipped without a token.
        if (instruction.startsWith("xml") && (instruction.size() == 3 || Space(instruction[3]))) {
            // The declaration: first in the document, and UTF-8 when it names an encoding.
            if (pos_ > (xml_.startsWith("\xEF\xBB\xBF") ? 3 : 0)) {
                return Fail(QStringLiteral("an XML declaration that is not first"));
            }
            const qsizetype encoding = instruction.indexOf("encoding");
            if (encoding >= 0) {
                // Everything after "encoding" is lowercased and searched for a quoted utf-8. A
                // single-quoted 'UTF-8' therefore passes.
                const QByteArray value = instruction.sliced(encoding + 8).toByteArray().toLower();
                if (!value.contains("\"utf-8\"") && !value.contains("'utf-8'")) {
                    return Fail(QStringLiteral("an encoding other than UTF-8"));
                }
            }
        }
        pos_ = end + 2;
        return ReadNext();
    }
    // Any other "<!" form, such as a document type or a CDATA section, is refused.
    if (second == '!') {
        return Fail(QStringLiteral("document types and CDATA sections are not supported"));
    }
    if (second == '/') {
        pos_ += 2;
        if (!ReadName(name_)) {
            return token_;
        }
        SkipSpace();
        if (pos_ >= xml_.size() || xml_[pos_] != '>') {
            return Fail(QStringLiteral("an end tag without \">\""));
        }
        ++pos_;
        // The end tag must name the innermost open element. For example, "<a><b></a>" fails here.
        if (open_.empty() || open_.back() != name_) {
            return Fail(QStringLiteral("an end tag that ends no open element"));
        }
        open_.pop_back();
        return token_ = Token::EndElement;
    }
    ++pos_;
    // A start tag after the document element has closed is a second document element.
    if (open_.empty() && rootSeen_) {
        return Fail(QStringLiteral("a second document element"));
    }
    if (!ReadName(name_)) {
        return token_;
    }
    for (;;) {
        // before lets the check below require white space between attributes, so '<a b="1"c="2">'
        // fails.
        const qsizetype before = pos_;
        SkipSpace();
        if (pos_ >= xml_.size()) {
            return Fail(QStringLiteral("an unended start tag"));
        }
        const char c = xml_[pos_];
        if (c == '>') {
            ++pos_;
            break;
        }
        if (c == '/') {
            if (pos_ + 1 >= xml_.size() || xml_[pos_ + 1] != '>') {
                return Fail(QStringLiteral("a \"/\" in a start tag"));
            }
            pos_ += 2;
            pendingEnd_ = true;
            break;
        }
        if (pos_ == before) {
            return Fail(QStringLiteral("attributes without white space between them"));
        }
        Attribute attribute;
        if (!ReadName(attribute.name)) {
            return token_;
        }
        SkipSpace();
        if (pos_ >= xml_.size() || xml_[pos_] != '=') {
            return Fail(QStringLiteral("an attribute without a value"));
        }
        ++pos_;
        SkipSpace();
        if (pos_ >= xml_.size() || (xml_[pos_] != '"' && xml_[pos_] != '\'')) {
            return Fail(QStringLiteral("an attribute value without quotes"));
        }
        // The value ends at the next quote of the same kind, so the other kind may appear inside
        // it.
        const qsizetype end = xml_.indexOf(xml_[pos_], pos_ + 1);
        if (end < 0) {
            return Fail(QStringLiteral("an unended attribute value"));
        }
        ++pos_;
        attribute.raw = QByteArrayView(xml_.constData() + pos_, end - pos_);
        // Any byte that AppendText would translate or check makes the value non-plain.
        for (const char c : attribute.raw) {
            if (c == '&' || c == '<' || c == '\r' || c == '\t' || c == '\n' ||
                static_cast<unsigned char>(c) >= 0x80) {
                attribute.plain = false;
                break;
            }
        }
        // Most values are names and numbers: only the others are made into text here.
        if (!attribute.plain && !AppendText(pos_, end, true, attribute.decoded)) {
            return token_;
        }
        pos_ = end + 1;
        // Duplicates are checked after decoding, so a repeated name fails even if its value was
        // valid.
        if (FindAttribute(attribute.name) != nullptr) {
            return Fail(QStringLiteral("an attribute given twice"));
        }
        attributes_.push_back(std::move(attribute));
    }
    // A self-closing element is pushed here as well, and the pending end token pops it.
    open_.push_back(name_);
    rootSeen_ = true;
    return token_ = Token::StartElement;
}

// Joins every text piece and skips comments until the element's end tag. A nested element fails,
// so the EndElement that stops the loop belongs to the current element.
bool TemplateXmlReader::ReadElementText(QString& text) {
    text.clear();
    for (;;) {
        switch (ReadNext()) {
        case Token::Characters:
            text += Text();
            break;
        case Token::Comment:
            break;
        case Token::EndElement:
            return true;
        case Token::StartElement:
            Fail(QStringLiteral("an element where text was expected"));
            return false;
        case Token::EndDocument:
        case Token::Invalid:
            return false;
        }
    }
}

} // namespace qlx
