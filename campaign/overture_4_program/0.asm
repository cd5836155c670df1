byte 142
byte 145
byte 68
byte 139
byte 145
byte 68
byte 179
