#pragma once
// Fills plain records from an XML document by element name. A record type describes itself with a
// free function found by argument-dependent lookup:
//
//   void Bind(engine::XmlBinder& b, Card& c) {
//       b.Field("Name", c.Name);
//       b.Field("ID", c.ID);
//       b.List("Environments", "int", c.Environments);
//   }
//
// Rules: a scalar is a child element whose text is the value; a list is a child element holding
// one item element per entry (other children are skipped). Numbers are read strictly and the same
// on every machine (point as decimal separator, no grouping). An absent scalar leaves the field as
// it was (the records start at 0 and ""), an absent or empty list gives an empty list, unknown
// elements are ignored and namespace declarations on the root are plain attributes to us.
//
// Problems are collected, not thrown: each names the file, the line and what is wrong, e.g.
//   GameFile.xml:57: Weapon 'M24' field 'Price': 'abc' is not an integer
// Nothing here throws; pugixml stays behind this header.

#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
struct xml_node_struct;
}

namespace engine {

class XmlDocument;

class XmlBinder {
  public:
    // Scalars. A text that does not parse is reported and leaves `out` as it was.
    void Field(std::string_view name, int& out);
    void Field(std::string_view name, float& out);
    void Field(std::string_view name, std::string& out);

    // Lists, replacing what `out` held.
    void List(std::string_view name, std::string_view item, std::vector<int>& out);
    template <class T>
    void List(std::string_view name, std::string_view item, std::vector<T>& out) {
        out.clear();
        ForEachItem(name, item, [&out](XmlBinder& child) {
            T& value = out.emplace_back();
            Bind(child, value);
        });
    }

    // Where this record is, for messages of its own.
    int Line() const;
    // "Weapon 'M24'" (its Name when it has one, else its position: "WeaponUpgrade 2"), prefixed by
    // the records it sits in. Empty for the root.
    const std::string& Label() const { return label_; }
    // Reports a problem with `field` of this record (empty field: the record itself).
    void Error(std::string_view field, std::string_view problem);

  private:
    friend class XmlDocument;
    XmlBinder(pugi::xml_node_struct* node, XmlDocument* doc, std::string label)
        : node_(node), doc_(doc), label_(std::move(label)) {}
    void ForEachItem(std::string_view name, std::string_view item, const std::function<void(XmlBinder&)>& fn);
    // The text of child element `name`; false when there is none.
    bool ChildText(std::string_view name, std::string& text, int& line) const;

    pugi::xml_node_struct* node_ = nullptr;
    XmlDocument* doc_ = nullptr;
    std::string label_;
};

class XmlDocument {
  public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // Parses `text`; `fileName` is what messages call it. False, with one error naming the line,
    // when the text is not well-formed XML.
    bool Parse(std::string_view text, std::string fileName);

    // Fills `out` from the root element, which must be called `rootName`. False when any problem
    // was collected (see Errors).
    template <class T>
    bool Read(std::string_view rootName, T& out) {
        XmlBinder root(nullptr, this, {});
        if (!Root(rootName, root)) return false;
        try {
            Bind(root, out);
        } catch (const std::exception& e) {
            AddError(0, std::string("cannot read the document: ") + e.what());
        }
        return errors_.empty();
    }

    // The line of the element at `path` below the root (the index-th element of that name among
    // its siblings, counted from 0). When part of the path is absent, the line of the deepest
    // element found; 0 when nothing was parsed.
    struct Step {
        std::string_view element;
        int index = 0;
    };
    int LineOf(std::initializer_list<Step> path) const;

    // "file:line: problem" (line 0: "file: problem").
    void AddError(int line, std::string_view problem);
    const std::vector<std::string>& Errors() const { return errors_; }
    // All errors, one per line.
    std::string ErrorText() const;
    const std::string& FileName() const { return fileName_; }

  private:
    friend class XmlBinder;
    struct Impl;
    bool Root(std::string_view rootName, XmlBinder& out);
    int LineAt(long long offset) const;

    std::unique_ptr<Impl> impl_;
    std::string fileName_;
    std::vector<std::string> errors_;
};

}  // namespace engine
