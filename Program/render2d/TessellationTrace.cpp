#include "render2d/TessellationTrace.h"

#include <QDir>
#include <QString>

#include <mutex>

namespace Vorn {

std::FILE *tessTraceFile()
{
    static std::FILE *file = nullptr;
    static std::once_flag opened;
    std::call_once(opened, [] {
        if (qEnvironmentVariableIntValue("VORN_TRACE_TESS") == 0)
            return;
        const QString path = QDir::tempPath() + QStringLiteral("/vorn-tess-trace.log");
        // A file that cannot be opened leaves tracing off for good.
        file = std::fopen(path.toLocal8Bit().constData(), "w");
    });
    return file;
}

bool serialTessellationRequested()
{
    static const bool serial = qEnvironmentVariableIntValue("VORN_PERF_SERIAL_TESS") != 0;
    return serial;
}

bool tessellatesOnPool(qsizetype dirtyCount)
{
    return dirtyCount >= kParallelTessellationMinimum && !serialTessellationRequested();
}

} // namespace Vorn
