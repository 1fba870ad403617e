/*
 * Runs one ReadAll over the picture with dmread's options applied to a template record. It then
 * keeps the text of each returned record that the shared acceptance rule passes.
 */
#include "DmreadReads.h"

#include <memory>

#include "CDib.h"
#include "CcDMCode.h"
#include "CcDMRead.h"
#include "ReadAcceptance.h"
#include "ReadOptions.h"
#include "StatusCodes.h"

namespace dmtest {

std::vector<std::string> ReadAsDmread(CcDMRead& reader, PixelBuffer& picture, int effort)
{
    dorvane::ReadOptions options;
    options.effort = effort;
    CDib view;
    picture.AttachTo(view);
    CcDMCode code;
    options.Apply(code);
    std::vector<std::unique_ptr<CcDMCode>> symbols;
    reader.ReadAll(&view, &code, symbols);
    std::vector<std::string> texts;
    for (const std::unique_ptr<CcDMCode>& record : symbols) {
        std::string text;
        if (record && record->GetText() && record->GetTextLen() > 0)
            text.assign(record->GetText(), static_cast<size_t>(record->GetTextLen()));
        // Every non-null record is offered to Accept as decoded, and a record with no text goes in
        // as an empty string.
        if (record && dorvane::Accept(dm::kFlagDecoded, text, record->GetErrorCount(), options).read)
            texts.push_back(text);
    }
    return texts;
}

}  // namespace dmtest
