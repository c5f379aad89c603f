// The FOM file of the encoding and interaction tests in the form this
// build's API reads: the IEEE 1516-2010 module for the 2010 and 2025 APIs;
// the 1516-2000 form otherwise, which the connection finds by the
// federation's name (null).
#pragma once

#if defined(DtHLA1516E) || defined(DtHLA4)
#define QVD_EXTEND_FOM "example-qvdExtend_1516-2010.xml"
#else
#define QVD_EXTEND_FOM nullptr
#endif
