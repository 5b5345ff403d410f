// keyset: records the special keys of this keyboard into "menu!.key".
#pragma once

int keyset_main();
