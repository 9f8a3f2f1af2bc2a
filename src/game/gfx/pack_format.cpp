#include "gfx/pack_format.h"

#include <limits>

namespace {

struct FieldRead {
    bool ok = false;
    int64_t value = 0;
    size_t next = 0;  // position after the field's "q"
    std::string fault;
};

bool isBlank(uint8_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// One header field read as "%d " reads it: blanks, an optional sign, digits,
// and anything up to the "q" ignored.
FieldRead readField(const uint8_t* bytes, size_t size, size_t pos, int index)
{
    FieldRead field;
    // Named only on a fault: a header may hold millions of sound fields.
    const auto where = [index] { return "header field " + std::to_string(index); };
    size_t end = pos;
    while (end < size && bytes[end] != 'q' && end - pos <= FieldBufferSize)
        ++end;
    if (end - pos > FieldBufferSize) {
        field.fault = where() + " is longer than " + std::to_string(FieldBufferSize) + " bytes";
        return field;
    }
    if (end == size) {
        field.fault = where() + " has no closing \"q\"";
        return field;
    }
    size_t at = pos;
    while (at < end && isBlank(bytes[at]))
        ++at;
    bool negative = false;
    if (at < end && (bytes[at] == '+' || bytes[at] == '-'))
        negative = bytes[at++] == '-';
    const size_t digits = at;
    int64_t value = 0;
    for (; at < end && bytes[at] >= '0' && bytes[at] <= '9'; ++at) {
        value = value * 10 + (bytes[at] - '0');
        if (value > std::numeric_limits<int32_t>::max()) {
            field.fault = where() + " is out of range";
            return field;
        }
    }
    if (at == digits) {
        field.fault = where() + " has no number";
        return field;
    }
    field.ok = true;
    field.value = negative ? -value : value;
    field.next = end + 1;
    return field;
}

}  // namespace

PackLayout readPackLayout(const uint8_t* bytes, size_t size)
{
    PackLayout layout;
    if (size == 0) {
        layout.fault = "the file is empty";
        return layout;
    }
    FieldRead field = readField(bytes, size, 0, 0);
    if (!field.ok) {
        layout.fault = field.fault;
        return layout;
    }
    layout.count = static_cast<int32_t>(field.value);
    // A length takes two bytes at least ("0q"): a count that the rest of the
    // file cannot hold is refused before anything is read or kept for it.
    if (layout.count > 0 && static_cast<size_t>(layout.count) > (size - field.next) / 2) {
        layout.fault = "the header states " + std::to_string(layout.count) + " images, more than a file of " +
                       std::to_string(size) + " bytes can hold";
        return layout;
    }
    // Only the lengths of the images that are loaded are kept; the others
    // are read to find where the images start.
    std::vector<int64_t> lengths;
    for (int32_t i = 0; i < layout.count; ++i) {
        field = readField(bytes, size, field.next, i + 1);
        if (!field.ok) {
            layout.fault = field.fault + " (the header states " + std::to_string(layout.count) + " images)";
            return layout;
        }
        if (field.value < 0) {
            layout.fault = "image " + std::to_string(i) + " has a negative length";
            return layout;
        }
        if (i < MaxPackImages)
            lengths.push_back(field.value);
    }
    size_t offset = layout.count > 0 ? field.next : 0;
    for (size_t j = 0; j < lengths.size(); ++j) {
        const size_t length = static_cast<size_t>(lengths[j]);
        if (length > size - offset) {
            layout.fault = "image " + std::to_string(j) + " (" + std::to_string(length) +
                           " bytes) runs past the end of the file";
            return layout;
        }
        PackEntry entry{offset, length};
        if (length > ImageBufferSize) {
            entry.length = 0;
            layout.fault = "image " + std::to_string(j) + " is larger than " + std::to_string(ImageBufferSize) + " bytes";
        }
        layout.images.push_back(entry);
        offset += length;
    }
    if (layout.count > MaxPackImages)
        layout.fault = std::to_string(layout.count) + " images; only the first " + std::to_string(MaxPackImages) +
                       " are loaded";
    return layout;
}

std::string packHeader(const std::vector<size_t>& lengths)
{
    std::string header = std::to_string(lengths.size()) + " q";
    for (size_t length : lengths)
        header += std::to_string(length) + " q";
    return header;
}
