byte 142
byte 150
byte 69
byte 179
byte 64
byte 179
byte 65
byte 179
