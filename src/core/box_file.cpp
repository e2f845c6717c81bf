// Opening the box file with its one record layout.
#include "core/box_file.hpp"

#include "platform/fio/units.hpp"

namespace korvid::core {

fio::IoStatus open_box_file(int32_t unit) {
    return fio::open_direct(unit, kBoxFile, fio::Status::Old, kBoxRecordBytes,
                            fio::Access::ReadOnly);
}

fio::IoStatus create_box_file(int32_t unit) {
    return fio::open_direct(unit, kBoxFile, fio::Status::Rewrite, kBoxRecordBytes);
}

} // namespace korvid::core
