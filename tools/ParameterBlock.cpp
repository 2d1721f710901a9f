/*
 * Keeps one owned char buffer per parameter field, indexed as PARAMETER_FIELDS, and points the
 * SetupParameters fields at them so the library reads and writes them in place.
 */
#include "tools/ParameterBlock.h"

#include <algorithm>

namespace qm::tool {

ParameterBlock::ParameterBlock() {
    for (std::size_t i = 0; i < PARAMETER_FIELDS.size(); ++i) {
        buffers_[i].assign(MINIMUM_BUFFER_SIZE, '\0');
        parameters_.*PARAMETER_FIELDS[i].field = buffers_[i].data();
    }
}

std::vector<char>& ParameterBlock::bufferOf(ParameterField field) {
    std::size_t i = 0;
    while (PARAMETER_FIELDS[i].field != field) {
        ++i;
    }
    return buffers_[i];
}

void ParameterBlock::setText(ParameterField field, std::string_view text) {
    std::vector<char>& buffer = bufferOf(field);
    // A 300-character text gets 301 bytes and shorter ones 256; the field is re-pointed because
    // assign may move the buffer.
    buffer.assign(std::max(MINIMUM_BUFFER_SIZE, text.size() + 1), '\0');
    std::copy(text.begin(), text.end(), buffer.begin());
    parameters_.*field = buffer.data();
}

std::string ParameterBlock::text(ParameterField field) const {
    return parameters_.*field;
}

}  // namespace qm::tool
