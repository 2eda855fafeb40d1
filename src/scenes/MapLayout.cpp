// The world map's layout tables, written by tools/map-layout (run it again to re-author them;
// hand edits are lost then). Level points are map points before a big node's raise.
#include "scenes/MapLayout.h"

namespace maplayout {

namespace {

// The list is in level order and starts at level 1, so level n is entry n - 1. The path mostly
// winds from side to side: levels 152 to 157 go from x 133.762 to 969.602 in steps of 167.168,
// level 158 is 200 straight above, and the next ones return. Don't take y as sorted: level 31
// (2969.67) lies below level 30 (2984.32), and 361 and 362 share one y. Some points sit off the
// even line: level 180 has y 14723.0, where the step of about 39.55 from level 179 would give
// about 14743.
constexpr std::array<engine::Vec2, kLevelCount> kLevelPoints = {{
    {512.621f, 293.144f},  // 1
    {325.919f, 300.468f},  // 2
    {242.196f, 432.529f},  // 3
    {428.131f, 450.743f},  // 4
    {614.065f, 468.958f},  // 5
    {800.0f, 487.172f},  // 6
    {800.0f, 747.172f},  // 7
    {620.0f, 765.387f},  // 8
    {440.0f, 783.601f},  // 9
    {260.0f, 801.816f},  // 10
    {260.0f, 1061.82f},  // 11
    {530.0f, 1089.14f},  // 12
    {800.0f, 1116.46f},  // 13
    {800.0f, 1376.46f},  // 14
    {530.0f, 1403.78f},  // 15
    {260.0f, 1431.1f},  // 16
    {260.0f, 1691.1f},  // 17
    {530.0f, 1718.42f},  // 18
    {800.0f, 1745.75f},  // 19
    {800.0f, 2005.75f},  // 20
    {530.0f, 2033.07f},  // 21
    {260.0f, 2060.39f},  // 22
    {260.0f, 2320.39f},  // 23
    {530.0f, 2347.71f},  // 24
    {800.0f, 2375.03f},  // 25
    {800.0f, 2635.03f},  // 26
    {530.0f, 2662.35f},  // 27
    {260.0f, 2689.68f},  // 28
    {260.0f, 2949.68f},  // 29
    {453.675f, 2984.32f},  // 30
    {619.95f, 2969.67f},  // 31
    {800.0f, 3009.33f},  // 32
    {800.0f, 3209.33f},  // 33
    {606.667f, 3251.93f},  // 34
    {413.333f, 3294.52f},  // 35
    {220.0f, 3337.11f},  // 36
    {220.0f, 3537.11f},  // 37
    {413.333f, 3579.7f},  // 38
    {606.667f, 3622.29f},  // 39
    {800.0f, 3664.88f},  // 40
    {800.0f, 3864.88f},  // 41
    {606.667f, 3907.47f},  // 42
    {413.333f, 3950.06f},  // 43
    {220.0f, 3992.65f},  // 44
    {220.0f, 4192.65f},  // 45
    {413.333f, 4235.24f},  // 46
    {606.667f, 4277.83f},  // 47
    {800.0f, 4320.42f},  // 48
    {800.0f, 4520.42f},  // 49
    {606.667f, 4563.01f},  // 50
    {413.333f, 4605.61f},  // 51
    {220.0f, 4648.2f},  // 52
    {220.0f, 4848.2f},  // 53
    {413.333f, 4890.79f},  // 54
    {606.667f, 4933.38f},  // 55
    {800.0f, 4975.97f},  // 56
    {800.0f, 5175.97f},  // 57
    {585.394f, 5223.25f},  // 58
    {370.789f, 5270.52f},  // 59
    {156.183f, 5297.8f},  // 60
    {260.0f, 5474.57f},  // 61
    {440.0f, 5526.83f},  // 62
    {620.0f, 5579.09f},  // 63
    {800.0f, 5631.35f},  // 64
    {530.0f, 5709.73f},  // 65
    {260.0f, 5788.12f},  // 66
    {530.0f, 5866.51f},  // 67
    {800.0f, 5944.89f},  // 68
    {530.0f, 6023.28f},  // 69
    {260.0f, 6101.67f},  // 70
    {530.0f, 6180.05f},  // 71
    {800.0f, 6258.44f},  // 72
    {530.0f, 6336.83f},  // 73
    {260.0f, 6415.21f},  // 74
    {530.0f, 6493.6f},  // 75
    {800.0f, 6571.99f},  // 76
    {530.0f, 6650.37f},  // 77
    {260.0f, 6728.76f},  // 78
    {530.0f, 6807.15f},  // 79
    {800.0f, 6885.53f},  // 80
    {530.0f, 6963.92f},  // 81
    {260.0f, 7042.31f},  // 82
    {530.0f, 7120.69f},  // 83
    {800.0f, 7199.08f},  // 84
    {530.0f, 7277.47f},  // 85
    {260.0f, 7355.85f},  // 86
    {530.0f, 7434.24f},  // 87
    {800.0f, 7512.63f},  // 88
    {647.255f, 7591.01f},  // 89
    {494.509f, 7649.4f},  // 90
    {314.135f, 7766.58f},  // 91
    {133.762f, 7863.75f},  // 92
    {133.762f, 8063.75f},  // 93
    {322.822f, 8112.34f},  // 94
    {511.881f, 8160.93f},  // 95
    {700.94f, 8209.52f},  // 96
    {890.0f, 8258.11f},  // 97
    {890.0f, 8458.11f},  // 98
    {700.94f, 8506.7f},  // 99
    {511.881f, 8555.28f},  // 100
    {322.822f, 8603.87f},  // 101
    {133.762f, 8652.46f},  // 102
    {133.762f, 8852.46f},  // 103
    {322.822f, 8901.05f},  // 104
    {511.881f, 8949.64f},  // 105
    {700.94f, 8998.23f},  // 106
    {890.0f, 9046.82f},  // 107
    {890.0f, 9246.82f},  // 108
    {700.94f, 9295.4f},  // 109
    {511.881f, 9343.99f},  // 110
    {322.822f, 9392.58f},  // 111
    {133.762f, 9441.17f},  // 112
    {133.762f, 9641.17f},  // 113
    {322.822f, 9689.76f},  // 114
    {511.881f, 9738.35f},  // 115
    {700.94f, 9786.93f},  // 116
    {890.0f, 9835.52f},  // 117
    {890.0f, 10035.5f},  // 118
    {700.94f, 10084.1f},  // 119
    {511.881f, 10112.7f},  // 120
    {322.822f, 10181.3f},  // 121
    {133.762f, 10229.9f},  // 122
    {133.762f, 10429.9f},  // 123
    {322.822f, 10478.5f},  // 124
    {511.881f, 10527.1f},  // 125
    {700.94f, 10575.6f},  // 126
    {890.0f, 10624.2f},  // 127
    {890.0f, 10824.2f},  // 128
    {700.94f, 10872.8f},  // 129
    {511.881f, 10921.4f},  // 130
    {322.822f, 10970.0f},  // 131
    {133.762f, 11018.6f},  // 132
    {133.762f, 11218.6f},  // 133
    {322.822f, 11267.2f},  // 134
    {511.881f, 11315.8f},  // 135
    {700.94f, 11364.4f},  // 136
    {890.0f, 11412.9f},  // 137
    {890.0f, 11612.9f},  // 138
    {637.921f, 11677.7f},  // 139
    {385.841f, 11742.5f},  // 140
    {133.762f, 11807.3f},  // 141
    {133.762f, 12007.3f},  // 142
    {385.841f, 12072.1f},  // 143
    {637.921f, 12136.9f},  // 144
    {890.0f, 12201.6f},  // 145
    {890.0f, 12401.6f},  // 146
    {695.94f, 12450.2f},  // 147
    {501.881f, 12498.8f},  // 148
    {307.822f, 12547.4f},  // 149
    {113.762f, 12576.0f},  // 150
    {133.762f, 12793.8f},  // 151
    {133.762f, 12993.8f},  // 152
    {300.93f, 13033.3f},  // 153
    {468.098f, 13072.9f},  // 154
    {635.266f, 13112.4f},  // 155
    {802.434f, 13152.0f},  // 156
    {969.602f, 13191.5f},  // 157
    {969.602f, 13391.5f},  // 158
    {802.434f, 13431.0f},  // 159
    {635.266f, 13470.6f},  // 160
    {468.098f, 13510.1f},  // 161
    {300.93f, 13549.7f},  // 162
    {133.762f, 13589.2f},  // 163
    {133.762f, 13789.2f},  // 164
    {300.93f, 13828.8f},  // 165
    {468.098f, 13868.4f},  // 166
    {635.266f, 13907.9f},  // 167
    {802.434f, 13947.5f},  // 168
    {969.602f, 13987.0f},  // 169
    {969.602f, 14187.0f},  // 170
    {802.434f, 14226.5f},  // 171
    {635.266f, 14266.1f},  // 172
    {468.098f, 14305.6f},  // 173
    {300.93f, 14345.2f},  // 174
    {133.762f, 14384.8f},  // 175
    {133.762f, 14584.8f},  // 176
    {300.93f, 14624.3f},  // 177
    {468.098f, 14663.9f},  // 178
    {635.266f, 14703.4f},  // 179
    {802.434f, 14723.0f},  // 180
    {969.602f, 14782.5f},  // 181
    {969.602f, 14982.5f},  // 182
    {802.434f, 15022.0f},  // 183
    {635.266f, 15061.6f},  // 184
    {468.098f, 15101.1f},  // 185
    {300.93f, 15140.7f},  // 186
    {133.762f, 15180.2f},  // 187
    {133.762f, 15380.2f},  // 188
    {300.93f, 15419.8f},  // 189
    {468.098f, 15459.4f},  // 190
    {635.266f, 15498.9f},  // 191
    {802.434f, 15538.5f},  // 192
    {969.602f, 15578.0f},  // 193
    {969.602f, 15778.0f},  // 194
    {802.434f, 15817.5f},  // 195
    {635.266f, 15857.1f},  // 196
    {468.098f, 15896.6f},  // 197
    {300.93f, 15936.2f},  // 198
    {133.762f, 15975.8f},  // 199
    {133.762f, 16175.8f},  // 200
    {300.93f, 16215.3f},  // 201
    {468.098f, 16254.9f},  // 202
    {635.266f, 16294.4f},  // 203
    {802.434f, 16334.0f},  // 204
    {969.602f, 16373.5f},  // 205
    {969.602f, 16573.5f},  // 206
    {802.434f, 16613.0f},  // 207
    {635.266f, 16652.6f},  // 208
    {468.098f, 16692.2f},  // 209
    {300.93f, 16711.7f},  // 210
    {133.762f, 16771.2f},  // 211
    {133.762f, 16971.2f},  // 212
    {300.93f, 17010.8f},  // 213
    {468.098f, 17050.3f},  // 214
    {635.266f, 17089.9f},  // 215
    {802.434f, 17129.5f},  // 216
    {969.602f, 17169.0f},  // 217
    {969.602f, 17369.0f},  // 218
    {802.434f, 17408.5f},  // 219
    {635.266f, 17448.1f},  // 220
    {468.098f, 17487.7f},  // 221
    {300.93f, 17527.2f},  // 222
    {133.762f, 17566.8f},  // 223
    {133.762f, 17766.8f},  // 224
    {300.93f, 17806.3f},  // 225
    {468.098f, 17845.8f},  // 226
    {635.266f, 17885.4f},  // 227
    {802.434f, 17925.0f},  // 228
    {969.602f, 17964.5f},  // 229
    {969.602f, 18164.5f},  // 230
    {802.434f, 18204.0f},  // 231
    {635.266f, 18243.6f},  // 232
    {468.098f, 18283.2f},  // 233
    {300.93f, 18322.7f},  // 234
    {133.762f, 18362.2f},  // 235
    {133.762f, 18562.2f},  // 236
    {300.93f, 18601.8f},  // 237
    {468.098f, 18641.3f},  // 238
    {635.266f, 18680.9f},  // 239
    {802.434f, 18700.5f},  // 240
    {969.602f, 18760.0f},  // 241
    {969.602f, 18960.0f},  // 242
    {802.434f, 18999.5f},  // 243
    {635.266f, 19039.1f},  // 244
    {468.098f, 19078.7f},  // 245
    {300.93f, 19118.2f},  // 246
    {133.762f, 19157.8f},  // 247
    {133.762f, 19357.8f},  // 248
    {300.93f, 19397.3f},  // 249
    {468.098f, 19436.8f},  // 250
    {635.266f, 19476.4f},  // 251
    {802.434f, 19516.0f},  // 252
    {969.602f, 19555.5f},  // 253
    {969.602f, 19755.5f},  // 254
    {802.434f, 19795.0f},  // 255
    {635.266f, 19834.6f},  // 256
    {468.098f, 19874.2f},  // 257
    {300.93f, 19913.7f},  // 258
    {133.762f, 19953.2f},  // 259
    {133.762f, 20153.2f},  // 260
    {300.93f, 20192.8f},  // 261
    {468.098f, 20232.3f},  // 262
    {635.266f, 20271.9f},  // 263
    {802.434f, 20311.5f},  // 264
    {969.602f, 20351.0f},  // 265
    {969.602f, 20551.0f},  // 266
    {802.434f, 20590.5f},  // 267
    {635.266f, 20630.1f},  // 268
    {468.098f, 20669.7f},  // 269
    {300.93f, 20689.2f},  // 270
    {133.762f, 20748.8f},  // 271
    {133.762f, 20948.8f},  // 272
    {300.93f, 20988.3f},  // 273
    {468.098f, 21027.8f},  // 274
    {635.266f, 21067.4f},  // 275
    {802.434f, 21107.0f},  // 276
    {969.602f, 21146.5f},  // 277
    {969.602f, 21346.5f},  // 278
    {802.434f, 21386.0f},  // 279
    {635.266f, 21425.6f},  // 280
    {468.098f, 21465.2f},  // 281
    {300.93f, 21504.7f},  // 282
    {133.762f, 21544.2f},  // 283
    {133.762f, 21744.2f},  // 284
    {300.93f, 21783.8f},  // 285
    {468.098f, 21823.3f},  // 286
    {635.266f, 21862.9f},  // 287
    {802.434f, 21902.5f},  // 288
    {969.602f, 21942.0f},  // 289
    {969.602f, 22142.0f},  // 290
    {802.434f, 22181.5f},  // 291
    {635.266f, 22221.1f},  // 292
    {468.098f, 22260.7f},  // 293
    {300.93f, 22300.2f},  // 294
    {133.762f, 22339.8f},  // 295
    {133.762f, 22539.8f},  // 296
    {313.661f, 22589.2f},  // 297
    {493.559f, 22638.6f},  // 298
    {673.457f, 22688.1f},  // 299
    {853.356f, 22717.5f},  // 300
    {878.904f, 22946.3f},  // 301
    {904.452f, 23155.1f},  // 302
    {930.0f, 23363.9f},  // 303
    {930.0f, 23563.9f},  // 304
    {774.0f, 23689.2f},  // 305
    {618.0f, 23814.4f},  // 306
    {462.0f, 23939.7f},  // 307
    {306.0f, 24065.0f},  // 308
    {150.0f, 24190.3f},  // 309
    {150.0f, 24390.3f},  // 310
    {306.0f, 24515.5f},  // 311
    {462.0f, 24640.8f},  // 312
    {618.0f, 24766.1f},  // 313
    {774.0f, 24891.4f},  // 314
    {930.0f, 25016.6f},  // 315
    {930.0f, 25216.6f},  // 316
    {774.0f, 25341.9f},  // 317
    {618.0f, 25467.2f},  // 318
    {462.0f, 25592.5f},  // 319
    {306.0f, 25717.8f},  // 320
    {150.0f, 25843.0f},  // 321
    {150.0f, 26043.0f},  // 322
    {345.0f, 26199.6f},  // 323
    {540.0f, 26356.2f},  // 324
    {735.0f, 26512.8f},  // 325
    {930.0f, 26669.4f},  // 326
    {930.0f, 26869.4f},  // 327
    {844.926f, 27078.2f},  // 328
    {759.851f, 27287.0f},  // 329
    {674.777f, 27475.8f},  // 330
    {703.981f, 27712.9f},  // 331
    {733.185f, 27929.9f},  // 332
    {762.389f, 28147.0f},  // 333
    {791.592f, 28364.0f},  // 334
    {820.796f, 28581.1f},  // 335
    {850.0f, 28798.1f},  // 336
    {745.0f, 29015.2f},  // 337
    {640.0f, 29232.3f},  // 338
    {535.0f, 29449.3f},  // 339
    {430.0f, 29666.4f},  // 340
    {325.0f, 29883.4f},  // 341
    {220.0f, 30100.5f},  // 342
    {325.0f, 30317.5f},  // 343
    {430.0f, 30534.6f},  // 344
    {535.0f, 30751.7f},  // 345
    {640.0f, 30968.7f},  // 346
    {745.0f, 31185.8f},  // 347
    {850.0f, 31402.8f},  // 348
    {745.0f, 31619.9f},  // 349
    {640.0f, 31836.9f},  // 350
    {535.0f, 32054.0f},  // 351
    {430.0f, 32271.0f},  // 352
    {325.0f, 32488.1f},  // 353
    {220.0f, 32705.2f},  // 354
    {241.604f, 32922.2f},  // 355
    {263.208f, 33139.3f},  // 356
    {284.812f, 33356.3f},  // 357
    {306.416f, 33573.4f},  // 358
    {328.02f, 33790.4f},  // 359
    {349.624f, 33987.5f},  // 360
    {588.855f, 33982.5f},  // 361
    {794.392f, 33982.5f},  // 362
    {812.925f, 34179.6f},  // 363
}};

// name, sprite, parent, z, position, animation, time scale, start delay, loop, repeat delay
constexpr std::array<Decoration, kDecorationCount> kDecorations = {{
    {"img_map_bg_1_hause/img_map_bg_1_hause", false, DecorationParent::ScrollView, 0, {791.021f, 198.761f}, "jum", 0.1f, 0.0f, true, 0.0f},
    {"img_map_bg_1_tree1/img_map_bg_1_tree1", false, DecorationParent::UpperLayer, 2, {164.305f, 900.976f}, "jump", 0.3f, 0.0f, true, 0.0f},
    {"img_map_bg_1_tree2/img_map_bg_1_tree2", false, DecorationParent::UpperLayer, 2, {540.0f, 920.0f}, "jump", 0.3f, 0.0f, true, 0.0f},
    {"img_map_bg_1_cock/img_map_bg_1_cock", false, DecorationParent::UpperLayer, 0, {902.213f, 868.965f}, "eat", 1.0f, 0.0f, false, 5.0f},
    {"img_map_bg_2_tree1/img_map_bg_2_tree1", false, DecorationParent::UpperLayer, 2, {510.0f, 2840.0f}, "jump", 0.3f, 0.0f, true, 0.0f},
    {"img_map_bg_2_duck/img_map_bg_2_duck", false, DecorationParent::LowerLayer, 0, {790.0f, 2840.0f}, "run", 1.0f, 0.0f, true, 0.0f},
    {"img_map_bg_2_boat/img_map_bg_2_boat", false, DecorationParent::LowerLayer, 0, {320.0f, 3110.0f}, "run", 1.0f, 0.0f, true, 0.0f},
    {"img_worldmap3_horse/img_worldmap3_horse", false, DecorationParent::ScrollView, 9944, {723.634f, 4632.97f}, "jump", 0.2f, 0.0f, true, 0.0f},
    {"img_worldmap3_windhause/img_worldmap3_windhause", false, DecorationParent::ScrollView, 0, {480.0f, 5050.0f}, "jump", 0.1f, 0.0f, true, 0.0f},
    {"img_worldmap3_tree1/img_worldmap3_tree1", false, DecorationParent::UpperLayer, 2, {480.0f, 4450.0f}, "jump", 0.3f, 0.0f, true, 0.0f},
    {"img_worldmap5_cow/img_worldmap5_cow", false, DecorationParent::ScrollView, 9899, {580.0f, 8710.0f}, "jump", 0.2f, 0.0f, true, 0.0f},
    {"img_worldmap4_hause/img_worldmap4_hause", false, DecorationParent::ScrollView, 0, {680.0f, 6730.0f}, "jump", 0.1f, 0.0f, true, 0.0f},
    {"img_worldmap5_cow/img_worldmap5_cow", false, DecorationParent::ScrollView, 9899, {550.0f, 8390.0f}, "jump", 0.2f, 0.0f, true, 0.0f},
    {"img_worldmap5_ox/img_worldmap5_ox", false, DecorationParent::ScrollView, 9901, {850.0f, 8630.0f}, "jump", 0.2f, 0.0f, true, 0.0f},
    {"img_worldmap6_machine/img_worldmap6_machine", false, DecorationParent::ScrollView, 9874, {560.0f, 10690.0f}, "jump", 0.25f, 0.0f, true, 0.0f},
    {"img_worldmap7_helicopter/img_worldmap7_helicopter", false, DecorationParent::ScrollView, 9831, {748.904f, 13285.7f}, "jump", 0.25f, 0.0f, true, 0.0f},
    {"img_worldmap8_tree1/img_worldmap8_tree1", false, DecorationParent::UpperLayer, 2, {570.0f, 14440.0f}, "jump", 0.3f, 0.0f, true, 0.0f},
    {"img_worldmap9_bear1/img_worldmap9_bear1", false, DecorationParent::ScrollView, 9796, {520.0f, 16420.0f}, "jump", 0.2f, 0.0f, true, 0.0f},
    {"img_worldmap9_dear1/img_worldmap9_dear1", false, DecorationParent::ScrollView, 9796, {590.0f, 16130.0f}, "jump", 0.2f, 0.0f, true, 0.0f},
    {"img_worldmap9_dear1/img_worldmap9_dear1", false, DecorationParent::ScrollView, 9798, {240.0f, 16380.0f}, "jump", 0.2f, 0.0f, true, 0.0f},
    {"img_worldmap9_hause1/img_worldmap9_hause1", false, DecorationParent::ScrollView, 0, {870.0f, 16180.0f}, "jump", 0.1f, 0.0f, true, 0.0f},
    {"img_worldmap12/img_worldmap12_duck2", false, DecorationParent::LowerLayer, 0, {540.0f, 22080.0f}, "run", 1.0f, 0.0f, true, 0.0f},
    {"img_worldmap12/img_worldmap12_hause", false, DecorationParent::ScrollView, 0, {260.0f, 22080.0f}, "jump", 0.1f, 0.0f, true, 0.0f},
    {"img_worldmap12/img_worldmap12_duck1", false, DecorationParent::LowerLayer, 0, {580.0f, 22390.0f}, "run", 1.0f, 0.0f, true, 0.0f},
    {"img_worldmap12/img_worldmap12lamp1.png", true, DecorationParent::LowerLayer, 500, {565.268f, 21684.9f}, nullptr, 1.0f, 0.0f, true, 0.0f},
    {"img_worldmap13/img_worldmap13_hause", false, DecorationParent::ScrollView, 0, {590.0f, 24050.0f}, "jump", 0.1f, 0.0f, true, 0.0f},
    {"img_worldmap13/img_worldmap13_tree", false, DecorationParent::UpperLayer, 2, {450.0f, 23770.0f}, "jump", 0.3f, 0.0f, true, 0.0f},
    {"img_worldmap14/img_worldmap14_float", false, DecorationParent::UpperLayer, 0, {544.491f, 25186.3f}, "run", 0.5f, 0.0f, true, 0.0f},
    {"img_worldmap14/img_worldmap14_tree", false, DecorationParent::UpperLayer, 2, {540.0f, 25920.0f}, "jump", 0.3f, 0.0f, true, 0.0f},
    {"img_worldmap14/img_worldmap14_cloudy1", false, DecorationParent::UpperLayer, 0, {544.491f, 25186.3f}, "run", 0.5f, 0.0f, true, 0.0f},
    {"img_worldmap14/img_worldmap14_cloudy2", false, DecorationParent::UpperLayer, 0, {544.491f, 25186.3f}, "run", 0.3f, 10.5f, true, 0.0f},
    {"img_worldmap14/img_worldmap14_float", false, DecorationParent::UpperLayer, 0, {544.491f, 25186.3f}, "run", 0.3f, 10.5f, true, 0.0f},
    {"img_worldmap15/img_worldmap15ship", false, DecorationParent::LowerLayer, 0, {669.722f, 26931.5f}, "run", 1.0f, 0.0f, true, 0.0f},
    {"img_worldmap15/img_worldmap15cab.png", true, DecorationParent::LowerLayer, 500, {539.998f, 27839.3f}, nullptr, 1.0f, 0.0f, true, 0.0f},
    {"img_worldmap14/img_worldmap14_cloudy1", false, DecorationParent::UpperLayer, 0, {544.491f, 28186.3f}, "run", 0.5f, 0.0f, true, 0.0f},
    {"img_worldmap14/img_worldmap14_cloudy2", false, DecorationParent::UpperLayer, 0, {544.491f, 28186.3f}, "run", 0.3f, 10.5f, true, 0.0f},
    {"img_worldmap14/img_worldmap14_float", false, DecorationParent::UpperLayer, 0, {544.491f, 28186.3f}, "run", 0.5f, 0.0f, true, 0.0f},
    {"img_worldmap16/img_worldmap16cab.png", true, DecorationParent::LowerLayer, 500, {560.0f, 29780.0f}, nullptr, 1.0f, 0.0f, true, 0.0f},
    {"img_worldmap14/img_worldmap14_cloudy1", false, DecorationParent::UpperLayer, 0, {544.491f, 31186.3f}, "run", 0.5f, 0.0f, true, 0.0f},
    {"img_worldmap14/img_worldmap14_cloudy2", false, DecorationParent::UpperLayer, 0, {544.491f, 31186.3f}, "run", 0.3f, 10.5f, true, 0.0f},
    {"img_worldmap14/img_worldmap14_float", false, DecorationParent::UpperLayer, 0, {544.491f, 31186.3f}, "run", 0.5f, 0.0f, true, 0.0f},
    {"img_worldmap17/img_worldmap17cab.png", true, DecorationParent::LowerLayer, 500, {540.0f, 31680.0f}, nullptr, 1.0f, 0.0f, true, 0.0f},
    {"img_worldmap14/img_worldmap14_float", false, DecorationParent::UpperLayer, 0, {544.491f, 31186.3f}, "run", 0.3f, 10.5f, true, 0.0f},
    {"img_worldmap18/img_worldmap18cab.png", true, DecorationParent::LowerLayer, 500, {540.0f, 33600.0f}, nullptr, 1.0f, 0.0f, true, 0.0f},
    {"img_worldmap18/img_worldmap18_tree", false, DecorationParent::UpperLayer, 0, {211.476f, 34053.3f}, "jump", 0.15f, 0.0f, true, 0.0f},
}};

}  // namespace

// The reference is to a constant table that lives as long as the program, so callers may keep it
// and needn't copy it. Callers must subtract 1 from a level number: level 1 is entry 0, level 30
// is entry 29 with (453.675, 2984.32), and level 0 has no point. The [] operator doesn't check the
// index, so a level from outside has to be range-checked first.
const std::array<engine::Vec2, kLevelCount>& levelPoints() { return kLevelPoints; }

// Readers must test the sprite flag before using the animation name: picture entries, such as the
// lamp, carry a null name, while skeleton entries have one. Neither name nor position identifies
// an entry: the cow appears twice at different places, and the float of map 14 stands twice at
// (544.491, 25186.3), once at time scale 0.5 without a start delay and once at 0.3 after 10.5.
// Only the cock doesn't loop; it has a repeat delay of 5 instead. The entries aren't sorted by
// height, so a search by y must look at all of them.
const std::array<Decoration, kDecorationCount>& decorations() { return kDecorations; }

}  // namespace maplayout
