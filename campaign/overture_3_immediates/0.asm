byte 5
byte 136
byte 37
byte 144
byte 68
byte 179
