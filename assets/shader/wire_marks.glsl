// The marks of a wire instance (WireLook.marks of wire_record.glsl), handed from the vertex to the fragment stage.
const int MARK_CRITICAL = 1;   // flags bit 0
const int MARK_CIRCULAR = 2;   // flags bit 1
const int MARK_BUS = 4;        // flags bit 2
const int MARK_SHORT_PATH = 8; // flags bit 3
const int MARK_Z = 16;         // a bus that nothing drives
const int MARK_SHORTED = 32;   // its short-circuit byte is set
const int MARK_WORD = 64;      // wider than one bit
const int MARK_ZERO = 128;     // its value is 0 (or Z)
const int MARK_CLIPBOARD = 256;

