// The program settings file: Windows initialisation-file format, names compared without case.
#include "help-authoring/project/ini_file.hpp"

#include "help-authoring/project/help_text.hpp"

#include <fstream>

namespace korvid::quendel {

// Keeps a settings file in memory as ordered sections of key and value entries, found by name with
// the case of A to Z ignored. Loading drops what was held and parses the file again; an unreadable
// file leaves no sections, so the reads then give their defaults. Reads and writes work on the
// held entries, the number and yes/no forms going through the text forms, and changes reach the
// disk when save is called. Comment lines and lines without "=" are not held, so a load followed
// by a save removes them from the file.
void IniFile::load() {
    sections_.clear();
    std::string bytes;
    if (!readWholeFile(path_, bytes)) return;
    // Points into sections_, whose elements may move when a section is added. It is set anew at
    // each header, the one place in this loop that adds sections.
    Section* cur = nullptr;
    for (const std::string& raw : splitLines(bytes)) {
        std::string line = trim(raw);
        if (line.empty() || line[0] == ';') continue;
        // A lone "[" fails the second test, so the length minus 2 cannot go below zero; "[]" gives
        // a section with an empty name.
        if (line.front() == '[' && line.back() == ']') {
            // A header that comes twice leads back to the first section, so the entries of both
            // are merged there.
            cur = &section(line.substr(1, line.size() - 2));
            continue;
        }
        // Splits the untrimmed line, so that a value keeps its blanks: " a = b=c" gives key "a"
        // and value " b=c".
        size_t eq = raw.find('=');
        if (!cur || eq == std::string::npos) continue;
        std::string key = trim(raw.substr(0, eq));
        bool known = false;
        for (auto& e : cur->entries)
            if (equalsNoCase(e.key, key)) known = true; // the first one wins
        if (!known) cur->entries.push_back({key, raw.substr(eq + 1)});
    }
}

// Rebuilds the file from the held sections in their order, with an empty line behind each.
bool IniFile::save() const {
    std::string text;
    for (const auto& s : sections_) {
        text += "[" + s.name + "]\r\n";
        for (const auto& e : s.entries) text += e.key + "=" + e.value + "\r\n";
        text += "\r\n";
    }
    std::string error;
    return writeWholeFile(path_, text, error);
}

const IniFile::Section* IniFile::findSection(const std::string& name) const {
    for (const auto& s : sections_)
        if (equalsNoCase(s.name, name)) return &s;
    return nullptr;
}

// Adds the section at the end when it is absent. That may move the others, so a reference from an
// earlier call must not be used after a later one.
IniFile::Section& IniFile::section(const std::string& name) {
    for (auto& s : sections_)
        if (equalsNoCase(s.name, name)) return s;
    sections_.push_back({name, {}});
    return sections_.back();
}

bool IniFile::hasKey(const std::string& sec, const std::string& key) const {
    if (const Section* s = findSection(sec))
        for (const auto& e : s->entries)
            if (equalsNoCase(e.key, key)) return true;
    return false;
}

// A key that is present with an empty value gives the empty text, not the default.
std::string IniFile::readString(const std::string& sec, const std::string& key,
                                const std::string& def) const {
    if (const Section* s = findSection(sec))
        for (const auto& e : s->entries)
            if (equalsNoCase(e.key, key)) return e.value;
    return def;
}

// The trim is needed because load keeps blanks around values: "n= 12" reads as 12.
long long IniFile::readInteger(const std::string& sec, const std::string& key,
                               long long def) const {
    long long v;
    return parseWholeNumber(trim(readString(sec, key, "")), v) ? v : def;
}

// The value must be a number: "true" does not parse and gives the default.
bool IniFile::readBool(const std::string& sec, const std::string& key, bool def) const {
    return readInteger(sec, key, def ? 1 : 0) != 0;
}

// An existing entry keeps its place and the spelling of its key; a new one goes to the end of its
// section.
void IniFile::writeString(const std::string& sec, const std::string& key,
                          const std::string& value) {
    Section& s = section(sec);
    for (auto& e : s.entries)
        if (equalsNoCase(e.key, key)) {
            e.value = value;
            return;
        }
    s.entries.push_back({key, value});
}

void IniFile::writeInteger(const std::string& sec, const std::string& key, long long value) {
    writeString(sec, key, std::to_string(value));
}

void IniFile::writeBool(const std::string& sec, const std::string& key, bool value) {
    writeString(sec, key, value ? "1" : "0");
}

std::vector<std::pair<std::string, std::string>>
IniFile::sectionLines(const std::string& sec) const {
    std::vector<std::pair<std::string, std::string>> out;
    if (const Section* s = findSection(sec))
        for (const auto& e : s->entries) out.emplace_back(e.key, e.value);
    return out;
}

// Stopping at the first match is enough, since section() never adds a second section of the same
// name. The iterator is invalid after the erase, so the loop must end here.
void IniFile::eraseSection(const std::string& sec) {
    for (auto it = sections_.begin(); it != sections_.end(); ++it)
        if (equalsNoCase(it->name, sec)) {
            sections_.erase(it);
            return;
        }
}

} // namespace korvid::quendel
