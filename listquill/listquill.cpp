#include "listquill/listquill.h"

namespace listquill {

void run(common::Console& console) { console.end_program(); }

}  // namespace listquill
