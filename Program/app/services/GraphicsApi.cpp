#include "app/services/GraphicsApi.h"

#include <atomic>

namespace Vorn {

namespace {

std::atomic<int> &graphicsApiCurrent()
{
    static std::atomic<int> current{int(GraphicsApi::Direct3D11)};
    return current;
}

} // namespace

QString graphicsApiName(GraphicsApi api)
{
    return api == GraphicsApi::Direct3D12 ? QStringLiteral("d3d12") : QStringLiteral("d3d11");
}

GraphicsApi parseGraphicsApi(const QString &text, GraphicsApi fallback)
{
    const QString name = text.trimmed().toLower();
    if (name == QLatin1String("d3d11") || name == QLatin1String("direct3d11"))
        return GraphicsApi::Direct3D11;
    if (name == QLatin1String("d3d12") || name == QLatin1String("direct3d12"))
        return GraphicsApi::Direct3D12;
    return fallback;
}

GraphicsApi graphicsApi()
{
    return GraphicsApi(graphicsApiCurrent().load());
}

void setGraphicsApi(GraphicsApi api)
{
    graphicsApiCurrent().store(int(api));
}

bool isD3D12Available()
{
    // The Qt this program is built with has no Direct3D 12 backend for its
    // rendering interface (it arrived with a later Qt, on Windows only), so the
    // probe's answer is known without creating anything.
    static const bool available = false;
    return available;
}

} // namespace Vorn
