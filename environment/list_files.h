// The companions read list files too, so the helpers live in the platform layer.
#pragma once

#include "platform/list_files.h"
