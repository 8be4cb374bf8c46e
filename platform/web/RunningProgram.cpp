/*
 * Answers with the fixed path of the page's packed program file.
 */
#include "platform/storage/RunningProgram.h"

#include "platform/web/PageFiles.h"

namespace zorbalt::platform {

std::string RunningProgramFile() { return web::kProgramFile; }

}  // namespace zorbalt::platform
