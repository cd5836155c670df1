byte 142
byte 145
byte 178
byte 177
