/*
 * Binds XML elements to record fields on top of pugixml and gathers problems as text with line
 * numbers. Parse loads the text and notes where its line breaks are; Root then hands out a binder
 * for the root element, and ForEachItem makes a further binder for each list item, passing a
 * longer label down. Binders take line numbers from their document's LineAt and report through its
 * AddError. A binder holds a bare node pointer, so it is usable only until the document is parsed
 * again or destroyed.
 */
#include "platform/res/XmlBinding.h"

#include <pugixml.hpp>

#include <algorithm>

#include "platform/text/NumberFormat.h"

namespace engine {

namespace {

bool NameIs(const pugi::xml_node& node, std::string_view name) {
    return node.type() == pugi::node_element && name == node.name();
}

// The first match wins when an element is repeated. Without a match the result is pugixml's null
// node, which tests false and has no children.
pugi::xml_node FirstChild(const pugi::xml_node& parent, std::string_view name) {
    for (pugi::xml_node child : parent.children())
        if (NameIs(child, name)) return child;
    return {};
}

// Messages are built by appending pieces (operator+ chains trip a false -Wrestrict in GCC 12 -O3).
std::string Join(std::initializer_list<std::string_view> pieces) {
    std::string out;
    for (std::string_view p : pieces) out.append(p);
    return out;
}

// Long or multi-line values are cut so that a message stays on one line.
std::string Quoted(std::string_view text) {
    std::string shown = Join({"'", text.substr(0, 40)});
    std::replace(shown.begin(), shown.end(), '\n', ' ');
    std::replace(shown.begin(), shown.end(), '\r', ' ');
    if (text.size() > 40) shown.append("...");
    shown.append("'");
    return shown;
}

// "Weapon 'M24' field 'Price'" (no label for the root record).
std::string FieldName(const std::string& label, std::string_view field) {
    return Join({label, label.empty() ? "" : " ", "field '", field, "'"});
}

}  // namespace

struct XmlDocument::Impl {
    pugi::xml_document document;
    std::vector<size_t> newlines;  // offsets of every '\n' in the parsed text
    bool parsed = false;
};

// ---- XmlBinder ----

bool XmlBinder::ChildText(std::string_view name, std::string& text, int& line) const {
    pugi::xml_node child = FirstChild(pugi::xml_node(node_), name);
    if (!child) return false;
    // An element without text gives "", so an empty Name element sets a string field to "" while
    // an absent one leaves it as it was.
    text = child.child_value();
    line = doc_->LineAt(child.offset_debug());
    return true;
}

void XmlBinder::Field(std::string_view name, int& out) {
    std::string text;
    int line = 0;
    if (!ChildText(name, text, line)) return;
    // The local variable does not hide the namespace of the same name: lookup before :: ignores
    // variables.
    if (!text::ParseInt(text, out)) {
        doc_->AddError(line, Join({FieldName(label_, name), ": ", Quoted(text), " is not an integer"}));
    }
}

void XmlBinder::Field(std::string_view name, float& out) {
    std::string text;
    int line = 0;
    if (!ChildText(name, text, line)) return;
    if (!text::ParseFloat(text, out)) {
        doc_->AddError(line, Join({FieldName(label_, name), ": ", Quoted(text), " is not a number"}));
    }
}

void XmlBinder::Field(std::string_view name, std::string& out) {
    std::string text;
    int line = 0;
    if (ChildText(name, text, line)) out = std::move(text);
}

void XmlBinder::List(std::string_view name, std::string_view item, std::vector<int>& out) {
    out.clear();
    pugi::xml_node list = FirstChild(pugi::xml_node(node_), name);
    if (!list) return;
    int position = 0;
    for (pugi::xml_node child : list.children()) {
        if (!NameIs(child, item)) continue;
        int value = 0;
        if (text::ParseInt(child.child_value(), value)) {
            out.push_back(value);
        } else {
            doc_->AddError(doc_->LineAt(child.offset_debug()),
                           Join({FieldName(label_, name), " entry ", std::to_string(position), ": ",
                                 Quoted(child.child_value()), " is not an integer"}));
        }
        // Entries that fail to parse are counted too, so the number in a message is the place in
        // the document: "1", "x", "3" gives {1, 3} and an error about entry 1.
        ++position;
    }
}

void XmlBinder::ForEachItem(std::string_view name, std::string_view item,
                            const std::function<void(XmlBinder&)>& fn) {
    pugi::xml_node list = FirstChild(pugi::xml_node(node_), name);
    if (!list) return;
    int position = 0;
    for (pugi::xml_node child : list.children()) {
        if (!NameIs(child, item)) continue;
        // The label grows with the nesting. A Weapon named M24 at the root is "Weapon 'M24'"; an
        // unnamed third WeaponUpgrade inside it is "Weapon 'M24' WeaponUpgrade 2". An empty Name
        // counts as no name.
        const pugi::xml_node recordName = FirstChild(child, "Name");
        const bool named = recordName && *recordName.child_value();
        std::string label = Join({label_, label_.empty() ? "" : " ", item, " "});
        label.append(named ? Join({"'", recordName.child_value(), "'"}) : std::to_string(position));
        XmlBinder binder(child.internal_object(), doc_, std::move(label));
        fn(binder);
        ++position;
    }
}

int XmlBinder::Line() const {
    return doc_->LineAt(pugi::xml_node(node_).offset_debug());
}

void XmlBinder::Error(std::string_view field, std::string_view problem) {
    std::string message = label_;
    // The record's own line stands in when the field is absent, so the message still leads
    // somewhere useful.
    int line = Line();
    if (!field.empty()) {
        std::string text;
        int fieldLine = 0;
        if (ChildText(field, text, fieldLine)) line = fieldLine;
        message = FieldName(label_, field);
    }
    doc_->AddError(line, Join({message, message.empty() ? "" : ": ", problem}));
}

// ---- XmlDocument ----

XmlDocument::XmlDocument() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
XmlDocument::~XmlDocument() = default;

bool XmlDocument::Parse(std::string_view text, std::string fileName) {
    fileName_ = std::move(fileName);
    errors_.clear();
    impl_->parsed = false;
    impl_->newlines.clear();
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') impl_->newlines.push_back(i);
    try {
        const pugi::xml_parse_result result =
            impl_->document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
        if (!result) {
            AddError(LineAt(result.offset), std::string("malformed XML: ") + result.description());
            return false;
        }
    } catch (const std::exception& e) {
        AddError(0, std::string("cannot parse: ") + e.what());
        return false;
    }
    impl_->parsed = true;
    return true;
}

bool XmlDocument::Root(std::string_view rootName, XmlBinder& out) {
    if (!impl_->parsed) {
        // After a failed Parse its own error already stands, and a second one would only blur the
        // cause.
        if (errors_.empty()) AddError(0, "nothing was parsed");
        return false;
    }
    const pugi::xml_node root = impl_->document.document_element();
    if (!root) {
        AddError(0, "the document has no root element");
        return false;
    }
    if (rootName != root.name()) {
        AddError(LineAt(root.offset_debug()),
                 Join({"root element is '", root.name(), "', expected '", rootName, "'"}));
        return false;
    }
    out = XmlBinder(root.internal_object(), this, {});
    return true;
}

int XmlDocument::LineOf(std::initializer_list<Step> path) const {
    if (!impl_->parsed) return 0;
    pugi::xml_node node = impl_->document.document_element();
    if (!node) return 0;
    for (const Step& step : path) {
        pugi::xml_node found;
        int seen = 0;
        for (pugi::xml_node child : node.children()) {
            if (!NameIs(child, step.element)) continue;
            // Only siblings with the right name advance the count, so index 2 means the third such
            // element, whatever stands between them.
            if (seen++ == step.index) {
                found = child;
                break;
            }
        }
        if (!found) break;
        node = found;
    }
    return LineAt(node.offset_debug());
}

int XmlDocument::LineAt(long long offset) const {
    if (offset < 0) return 0;
    const auto& nl = impl_->newlines;
    return 1 +
           static_cast<int>(std::lower_bound(nl.begin(), nl.end(), static_cast<size_t>(offset)) - nl.begin());
}

void XmlDocument::AddError(int line, std::string_view problem) {
    std::string message = fileName_;
    if (line > 0) message.append(":").append(std::to_string(line));
    message += ": ";
    message += problem;
    errors_.push_back(std::move(message));
}

std::string XmlDocument::ErrorText() const {
    std::string text;
    for (const std::string& e : errors_) {
        if (!text.empty()) text += '\n';
        text += e;
    }
    return text;
}

}  // namespace engine
