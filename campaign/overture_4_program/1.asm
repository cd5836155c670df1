byte 1
byte 144
byte 142
byte 68
byte 179
byte 139
byte 68
byte 179
