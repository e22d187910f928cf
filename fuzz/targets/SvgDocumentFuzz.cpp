// An SVG drawing, as File > Import, drops, fixture symbols and the headless
// build hand it to the program's reader.

#include "FuzzTarget.h"

#include "io/svg/SvgDocument.h"

VORN_FUZZ_TARGET(SvgDocument)
{
    (void)Vorn::parseSvg(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
