#include "app/VrCommand.h"

#include <memory>
#include <optional>

#include "app/DataFolderClaim.h"
#include "app/DesktopApp.h"
#include "app/HostLoop.h"
#include "app/ModeRegistries.h"
#include "app/Runtime.h"
#include "app/StartScenes.h"
#include "app/StateTrace.h"
#include "app/VrHost.h"
#include "platform/xr/VrSession.h"

namespace ringshot {

int runVrCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    bool mirror = true;
    std::vector<std::string> rest;
    for (const std::string& arg : args) {
        if (arg == "--vr") continue;
        if (arg == "--no-mirror") {
            mirror = false;
            continue;
        }
        rest.push_back(arg);
    }
    std::string error;
    std::optional<DesktopOptions> options = parseDesktopArguments(rest, &error);
    if (!options) {
        err << "ringshot: " << error << "\n";
        return 2;
    }

    // The folder is claimed before the headset is woken: a second copy ends here.
    std::optional<DataFolderClaim> claim =
        DataFolderClaim::forCommand(options->dataDir, DataFolderClaim::Default::playerFolder, err);
    if (!claim) return 1;
    std::unique_ptr<VrSession> session = VrSession::create({}, &error);
    if (!session) {
        out << "ringshot: no VR headset (" << error << "); running in desktop mode\n";
        claim.reset();  // the desktop game claims it again
        return runDesktopCommand(rest, out, err);
    }

    // `--vr --mode classic` starts the classic mode, which aims with the head and is made for a headset.
    ModeRegistries modes;
    const ModeRegistries::Start start = modes.start(options->scene, options->classic, &error);
    if (start.scenes.empty()) {
        err << "ringshot: " << error << "\n";
        return 2;
    }
    // The wall clock, paced by the runtime's xrWaitFrame.
    auto runtime =
        std::make_unique<Runtime>(desktopRuntimeOptions(*options, claim->folder()), *start.registry);
    auto host = std::make_unique<VrHost>(std::move(session), *runtime, out, err);
    switch (host->start(mirror, &error)) {
        case VrHost::Start::Ready:
            break;
        case VrHost::Start::NoRenderer:
            err << "ringshot: no OpenGL 3.3 renderer: " << error << "\n";
            return 1;
        case VrHost::Start::NoSession:
            out << "ringshot: the VR session could not start (" << error << "); running in desktop mode\n";
            host.reset();
            runtime.reset();  // its saves are written and the folder freed for the desktop game
            claim.reset();
            return runDesktopCommand(rest, out, err);
    }
    std::optional<StateTrace> trace;
    if (options->traceState) trace.emplace(out);
    if (!loadStartScenes(*runtime, start.scenes, err)) return 1;
    HostLoop loop(*runtime, {options->frames, trace ? &*trace : nullptr});
    loop.run(*host);
    return 0;
}

}  // namespace ringshot
