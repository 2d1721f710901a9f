// The installer's parameter block with buffers of its own: every field points at a buffer of at
// least 256 bytes, the size the library may write into an output field.
#pragma once

#include <qsetup.h>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qm::tool {

using ParameterField = char* SetupParameters::*;

struct ParameterFieldName {
    ParameterField field;
    const char* name;
    // RUNOPTIONSDLG writes into the field.
    bool isOutput;
};

// The twelve fields in block order, with the names the tool prints them under.
inline constexpr std::array<ParameterFieldName, 12> PARAMETER_FIELDS = {{
    {&SetupParameters::directoryFlag, "directoryFlag", false},
    {&SetupParameters::modeDigit, "modeDigit", false},
    {&SetupParameters::sourceDirectory, "sourceDirectory", false},
    {&SetupParameters::targetDirectory, "targetDirectory", true},
    {&SetupParameters::spare, "spare", false},
    {&SetupParameters::profileName, "profileName", false},
    {&SetupParameters::moduleName, "moduleName", false},
    {&SetupParameters::dialogResult, "dialogResult", true},
    {&SetupParameters::netViewChange, "netViewChange", true},
    {&SetupParameters::timeStamp, "timeStamp", true},
    {&SetupParameters::chosenSignalling, "chosenSignalling", true},
    {&SetupParameters::standaloneValue, "standaloneValue", false},
}};

class ParameterBlock {
  public:
    // Every field an empty text in a 256-byte buffer.
    ParameterBlock();
    ParameterBlock(const ParameterBlock&) = delete;
    ParameterBlock& operator=(const ParameterBlock&) = delete;

    // The buffer grows when the text needs more than 256 bytes.
    void setText(ParameterField field, std::string_view text);
    std::string text(ParameterField field) const;

    SetupParameters* parameters() { return &parameters_; }

  private:
    std::vector<char>& bufferOf(ParameterField field);

    static constexpr std::size_t MINIMUM_BUFFER_SIZE = 256;
    std::array<std::vector<char>, PARAMETER_FIELDS.size()> buffers_;
    SetupParameters parameters_{};
};

}  // namespace qm::tool
