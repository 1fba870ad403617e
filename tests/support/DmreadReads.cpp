#include "DmreadReads.h"

#include <memory>

#include "CDib.h"
#include "CcDMCode.h"
#include "CcDMRead.h"
#include "ImageRead.h"
#include "Options.h"

namespace dmtest {

std::vector<std::string> ReadAsDmread(CcDMRead& reader, PixelBuffer& picture, int effort)
{
    const ReaderSettings settings = DmreadReaderSettings();
    CDib view;
    picture.AttachTo(view);
    CcDMCode code;
    settings.Apply(code, effort);
    std::vector<std::unique_ptr<CcDMCode>> symbols;
    const int flags = reader.ReadAll(&view, &code, symbols);
    ReadOutcome outcome;
    TakeAllResults(flags, code, symbols, settings, outcome);
    std::vector<std::string> texts;
    if (!outcome.decoded)
        return texts;
    texts.push_back(outcome.text);
    for (const SymbolOutcome& more : outcome.moreSymbols)
        texts.push_back(more.text);
    return texts;
}

}  // namespace dmtest
