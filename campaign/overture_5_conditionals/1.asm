byte 158
byte 4
byte 194
byte 179
byte 42
byte 176
