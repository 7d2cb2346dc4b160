// Numbers of the texture tests' own resources (TextureTestResources.rc), shared with the tests.
#ifndef VELDANA_TEXTURE_TEST_RESOURCES_H
#define VELDANA_TEXTURE_TEST_RESOURCES_H

#define IDB_TEST_BITMAP 501  // 2 x 2, 24 bits
#define IDR_TEST_PCX 502     // 2 x 1, three planes

#endif
