byte 142
byte 150
byte 68
byte 179
