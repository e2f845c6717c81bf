// The program settings file: Windows initialisation-file format, names compared without case.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace korvid::quendel {

class IniFile {
  public:
    IniFile() = default;
    explicit IniFile(std::string path) : path_(std::move(path)) { load(); }

    const std::string& path() const { return path_; }
    void load();
    // Writes the whole file; false when it cannot be written (callers go on silently).
    bool save() const;

    bool hasKey(const std::string& section, const std::string& key) const;
    std::string readString(const std::string& section, const std::string& key,
                           const std::string& def) const;
    // Non-numeric or missing values give the default.
    long long readInteger(const std::string& section, const std::string& key, long long def) const;
    // Yes for any non-zero number.
    bool readBool(const std::string& section, const std::string& key, bool def) const;

    void writeString(const std::string& section, const std::string& key, const std::string& value);
    void writeInteger(const std::string& section, const std::string& key, long long value);
    void writeBool(const std::string& section, const std::string& key, bool value);
    void eraseSection(const std::string& section);
    // All key=value lines of a section, in file order.
    std::vector<std::pair<std::string, std::string>> sectionLines(const std::string& section) const;

  private:
    struct Entry {
        std::string key, value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };
    const Section* findSection(const std::string& name) const;
    Section& section(const std::string& name);

    std::string path_;
    std::vector<Section> sections_;
};

} // namespace korvid::quendel
