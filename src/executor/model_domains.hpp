// The values the tube and foam models are defined for, item by item, as their commands check
// them before a model runs, and the check of the results before they are printed or stored.
// The tests are generated from the same table.
#pragma once

#include "structural/shown_results.hpp"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

namespace korvid::executor {

// Item `item` must lie between lo and hi; an open end excludes the bound itself.
struct ItemDomain {
    int32_t item;
    const char* name;
    float lo, hi;
    bool lo_open, hi_open;
};

// The domains of one model of a command: model 0 stands for every model of the command (its
// geometry); sample is a line the model computes a finite answer from.
struct ModelDomains {
    const char* keyword;
    int32_t model;
    std::span<const ItemDomain> items;
    const char* sample;
};

std::span<const ModelDomains> model_domains();

// Whether value v lies in domain d.
bool in_domain(const ItemDomain& d, float v);

// Every item of the running line that its command and model declare lies in its domain;
// otherwise the line is refused naming the first item that does not, and nothing is computed.
bool items_in_domains(std::string_view keyword, int32_t model);

// Every result can be shown; otherwise the line is refused naming the first that cannot, with
// what is kept (" INTEGRAL and POWERF are unchanged").
bool results_fit(std::initializer_list<structural::ShownResult> results, std::string_view kept);

} // namespace korvid::executor
