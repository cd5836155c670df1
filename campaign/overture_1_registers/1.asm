byte 134
byte 174
byte 144
byte 181
byte 178
