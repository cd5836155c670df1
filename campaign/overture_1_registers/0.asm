byte 142
byte 177
