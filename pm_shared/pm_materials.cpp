// The material table: "sound/materials.txt" read into texture names and their material
// letters, sorted by name without regard to case for the lookups.
//
// The file is game data a server can ship: lines are read into a fixed buffer in pieces
// no longer than it, characters are classified as unsigned, names are cut to the table's
// width and the table stops at its size.
#include <cctype>
#include <cstring>
#include <strings.h>

#include "pm_shared/pm_shared.h"
#include "pm_shared/pm_steps.h"
#include "public/crtlib.h"

int pm_gcTextures = 0;
char pm_grgszTextureName[MAX_TEXTURES][MAX_TEXTURENAME_LENGHT];
char pm_grgchTextureType[MAX_TEXTURES];

namespace {

bool bTextureTypeInit = false;

constexpr int MAX_MATERIAL_LINE = 512;  // 511 characters and the terminator
constexpr int MAX_TEXTURENAME = MAX_TEXTURENAME_LENGHT - 1;

bool IsSpace(char c)
{
	return isspace(static_cast<unsigned char>(c)) != 0;
}

// One line of the file: the material letter, white space, then a name that white
// space (the line end counts) must follow.
void ParseMaterialLine(char *line)
{
	int i = 0;
	while (line[i] && IsSpace(line[i]))
		i++;
	if (!line[i])
		return;
	if (line[i] == '/' || !isalpha(static_cast<unsigned char>(line[i])))
		return;

	const char type = static_cast<char>(toupper(static_cast<unsigned char>(line[i++])));
	while (line[i] && IsSpace(line[i]))
		i++;
	if (!line[i])
		return;

	int j = i;
	while (line[j] && !IsSpace(line[j]))
		j++;
	if (!line[j])
		return;

	if (j - i > MAX_TEXTURENAME)
		j = i + MAX_TEXTURENAME;
	line[j] = '\0';

	Q_strncpy(pm_grgszTextureName[pm_gcTextures], &line[i], MAX_TEXTURENAME_LENGHT);
	pm_grgchTextureType[pm_gcTextures] = type;
	pm_gcTextures++;
}

}  // namespace

void PM_SwapTextures(int i, int j)
{
	char name[MAX_TEXTURENAME_LENGHT];
	memcpy(name, pm_grgszTextureName[i], sizeof(name));
	memcpy(pm_grgszTextureName[i], pm_grgszTextureName[j], sizeof(name));
	memcpy(pm_grgszTextureName[j], name, sizeof(name));

	const char type = pm_grgchTextureType[i];
	pm_grgchTextureType[i] = pm_grgchTextureType[j];
	pm_grgchTextureType[j] = type;
}

void PM_SortTextures()
{
	for (int i = 0; i < pm_gcTextures; i++)
	{
		for (int j = i + 1; j < pm_gcTextures; j++)
		{
			if (strcasecmp(pm_grgszTextureName[i], pm_grgszTextureName[j]) > 0)
				PM_SwapTextures(i, j);
		}
	}
}

void PM_InitTextureTypes()
{
	if (bTextureTypeInit)
		return;

	memset(pm_grgszTextureName, 0, sizeof(pm_grgszTextureName));
	memset(pm_grgchTextureType, 0, sizeof(pm_grgchTextureType));
	pm_gcTextures = 0;

	int fileSize = 0;
	byte *pMemFile = pmove->COM_LoadFile("sound/materials.txt", 5, &fileSize);
	if (pMemFile == nullptr)
		return;  // the next PM_Init tries again

	char buffer[MAX_MATERIAL_LINE];
	int filePos = 0;
	while (pm_gcTextures < MAX_TEXTURES && pmove->memfgets(pMemFile, fileSize, &filePos, buffer, sizeof(buffer)) != nullptr)
	{
		buffer[sizeof(buffer) - 1] = '\0';
		ParseMaterialLine(buffer);
	}

	pmove->COM_FreeFile(pMemFile);
	PM_SortTextures();
	bTextureTypeInit = true;
}

char PM_FindTextureType(char *name)
{
	if (name == nullptr)
		return CHAR_TEX_CONCRETE;

	int left = 0;
	int right = pm_gcTextures - 1;
	while (left <= right)
	{
		const int pivot = (left + right) / 2;
		const int val = strncasecmp(name, pm_grgszTextureName[pivot], MAX_TEXTURENAME);
		if (val == 0)
			return pm_grgchTextureType[pivot];
		if (val > 0)
			left = pivot + 1;
		else
			right = pivot - 1;
	}
	return CHAR_TEX_CONCRETE;
}

int PM_IsThereGrassTexture()
{
	for (int i = 0; i < pm_gcTextures; i++)
	{
		if (pm_grgchTextureType[i] == 'X')
			return 1;
	}
	return 0;
}
