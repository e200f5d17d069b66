// Localize against std::unordered_map: look-ups of keys that are there and of keys that
// are not (as HUD code looks them up: a "#" key as C text in, C text out), and building
// the map key by key.
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "cl_dll/localize/localize.h"
#include "cl_dll/localize/localize_dict.h"

namespace {

std::string KeyOf(int i)
{
	return "Bmark_Message_Key_" + std::to_string(i);
}

std::string ValueOf(int i)
{
	return "Localised text number " + std::to_string(i);
}

// The texts HUD code hands to Localize: "#" and the key.
std::vector<std::string> MarkedKeys(int n, const char *prefix = "#")
{
	std::vector<std::string> keys;
	for (int i = 0; i < n; ++i)
		keys.push_back(prefix + KeyOf(i));
	return keys;
}

void FillDictionary(int n)
{
	Localize_Free();
	for (int i = 0; i < n; ++i)
		hashed_cmds.Insert(KeyOf(i).c_str(), ValueOf(i).c_str());
}

std::unordered_map<std::string, std::string> FilledMap(int n)
{
	std::unordered_map<std::string, std::string> map;
	for (int i = 0; i < n; ++i)
		map.emplace(KeyOf(i), ValueOf(i));
	return map;
}

// The unordered_map as a drop-in for Localize: the "#" goes, the text is looked up.
const char *MapLocalize(const std::unordered_map<std::string, std::string> &map, const char *str)
{
	const auto it = map.find(std::string(str[0] == '#' ? str + 1 : str));
	return it == map.end() ? str : it->second.c_str();
}

void BM_Localize_Found(benchmark::State &state)
{
	const int n = static_cast<int>(state.range(0));
	FillDictionary(n);
	const std::vector<std::string> keys = MarkedKeys(n);
	size_t i = 0;
	for (auto _ : state)
	{
		benchmark::DoNotOptimize(Localize(keys[i].c_str()));
		if (++i == keys.size())
			i = 0;
	}
	state.SetItemsProcessed(state.iterations());
	Localize_Free();
}
BENCHMARK(BM_Localize_Found)->Arg(256)->Arg(4096)->Arg(65536);

void BM_UnorderedMap_Found(benchmark::State &state)
{
	const int n = static_cast<int>(state.range(0));
	const auto map = FilledMap(n);
	const std::vector<std::string> keys = MarkedKeys(n);
	size_t i = 0;
	for (auto _ : state)
	{
		benchmark::DoNotOptimize(MapLocalize(map, keys[i].c_str()));
		if (++i == keys.size())
			i = 0;
	}
	state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UnorderedMap_Found)->Arg(256)->Arg(4096)->Arg(65536);

// The map's best case: keys already std::string, no "#" to take off.
void BM_UnorderedMap_FoundPreparedKey(benchmark::State &state)
{
	const int n = static_cast<int>(state.range(0));
	const auto map = FilledMap(n);
	const std::vector<std::string> keys = MarkedKeys(n, "");
	size_t i = 0;
	for (auto _ : state)
	{
		benchmark::DoNotOptimize(map.find(keys[i]));
		if (++i == keys.size())
			i = 0;
	}
	state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UnorderedMap_FoundPreparedKey)->Arg(256)->Arg(4096)->Arg(65536);

void BM_Localize_Missing(benchmark::State &state)
{
	const int n = static_cast<int>(state.range(0));
	FillDictionary(n);
	const std::vector<std::string> keys = MarkedKeys(n, "#Missing_");
	size_t i = 0;
	for (auto _ : state)
	{
		benchmark::DoNotOptimize(Localize(keys[i].c_str()));
		if (++i == keys.size())
			i = 0;
	}
	state.SetItemsProcessed(state.iterations());
	Localize_Free();
}
BENCHMARK(BM_Localize_Missing)->Arg(4096);

void BM_UnorderedMap_Missing(benchmark::State &state)
{
	const int n = static_cast<int>(state.range(0));
	const auto map = FilledMap(n);
	const std::vector<std::string> keys = MarkedKeys(n, "#Missing_");
	size_t i = 0;
	for (auto _ : state)
	{
		benchmark::DoNotOptimize(MapLocalize(map, keys[i].c_str()));
		if (++i == keys.size())
			i = 0;
	}
	state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UnorderedMap_Missing)->Arg(4096);

// Building the whole map, one insert per key, as the resource files do.
void BM_LocalizeDict_Build(benchmark::State &state)
{
	const int n = static_cast<int>(state.range(0));
	const std::vector<std::string> keys = MarkedKeys(n, "");
	const std::string value = ValueOf(0);
	for (auto _ : state)
	{
		CLocalizeDict dict;
		for (const std::string &key : keys)
			dict.Insert(key.c_str(), value.c_str());
		benchmark::DoNotOptimize(dict.Count());
	}
	state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_LocalizeDict_Build)->Arg(4096)->Arg(65536);

void BM_UnorderedMap_Build(benchmark::State &state)
{
	const int n = static_cast<int>(state.range(0));
	const std::vector<std::string> keys = MarkedKeys(n, "");
	const std::string value = ValueOf(0);
	for (auto _ : state)
	{
		std::unordered_map<std::string, std::string> map;
		for (const std::string &key : keys)
			map.emplace(key.c_str(), value.c_str());
		benchmark::DoNotOptimize(map.size());
	}
	state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_UnorderedMap_Build)->Arg(4096)->Arg(65536);

}  // namespace
BENCHMARK_MAIN();
