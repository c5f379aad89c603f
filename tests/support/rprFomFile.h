// The RPR FOM file an HLA test joins with in each API: the 1.3 .fed form,
// the standard's merged module for 1516-2010 and 2025, and our own file in the
// 1516-2000 form, which that API reads.
#pragma once

#if defined(DtHLA13)
const char* const kRprFomFile = "Ostrel-RPR2-1-10.fed";
#elif defined(DtHLA1516E) || defined(DtHLA4)
const char* const kRprFomFile = "RPR_FOM_v2.0_1516-2010.xml";
#else
const char* const kRprFomFile = "Ostrel-RPR2-1-10.xml";
#endif
