byte 142
byte 63
byte 144
byte 66
byte 179
byte 0
byte 176
