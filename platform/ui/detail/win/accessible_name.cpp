// The names a screen reader reads for controls that the platform cannot name from a label.
//
// A screen reader asks a window for its accessible object with WM_GETOBJECT; a window that
// answers 0 gets the platform's standard object (CreateStdAccessibleObject). A named control
// answers with that same standard object behind a thin wrapper that gives only the name: role,
// state, value, location, children and actions stay the platform's. oleacc is loaded on the
// first request, so that a program no screen reader looks at never loads it.
#include "platform/ui/detail/win/window.h"

#include <commctrl.h>
#include <ole2.h>
#include <oleacc.h>

#include <string>

namespace platform::ui::detail {
namespace {

constexpr UINT_PTR kSubclassId = 0x4E414D45;  // "NAME"

// The few entry points of oleacc, ole32 and oleaut32 this file needs, loaded once.
struct Accessibility {
  HRESULT(WINAPI* createStandardObject)(HWND, LONG, REFIID, void**) = nullptr;
  LRESULT(WINAPI* lresultFromObject)(REFIID, WPARAM, LPUNKNOWN) = nullptr;
  HRESULT(WINAPI* enterApartment)(LPVOID, DWORD) = nullptr;
  BSTR(WINAPI* allocString)(const OLECHAR*) = nullptr;
};

template <typename Function>
void Find(HMODULE module, const char* name, Function& function) {
  function =
      module != nullptr
          ? reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(module, name)))
          : nullptr;
}

// nullptr when the platform has no oleacc. The libraries stay loaded: objects handed out may
// be in use until the program ends.
const Accessibility* LoadAccessibility() {
  static const Accessibility loaded = [] {
    Accessibility a;
    const HMODULE oleacc = ::LoadLibraryW(L"oleacc.dll");
    Find(oleacc, "CreateStdAccessibleObject", a.createStandardObject);
    Find(oleacc, "LresultFromObject", a.lresultFromObject);
    Find(::LoadLibraryW(L"ole32.dll"), "CoInitializeEx", a.enterApartment);
    Find(::LoadLibraryW(L"oleaut32.dll"), "SysAllocString", a.allocString);
    return a;
  }();
  const Accessibility& a = loaded;
  return a.createStandardObject != nullptr && a.lresultFromObject != nullptr &&
                 a.enterApartment != nullptr && a.allocString != nullptr
             ? &a
             : nullptr;
}

bool IsSelf(const VARIANT& child) {
  return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// The platform's standard object of a control with its name replaced. Other interfaces the
// standard object offers (IEnumVARIANT for its children, IOleWindow) are its own.
class NamedAccessible final : public IAccessible {
 public:
  NamedAccessible(IAccessible* standard, std::wstring name, const Accessibility& a)
      : m_standard(standard), m_name(std::move(name)), m_a(a) {}
  NamedAccessible(const NamedAccessible&) = delete;
  NamedAccessible& operator=(const NamedAccessible&) = delete;

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) {
      return E_POINTER;
    }
    if (::IsEqualIID(iid, __uuidof(IUnknown)) || ::IsEqualIID(iid, __uuidof(IDispatch)) ||
        ::IsEqualIID(iid, __uuidof(IAccessible))) {
      *object = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    return m_standard->QueryInterface(iid, object);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ::InterlockedIncrement(&m_references); }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = ::InterlockedDecrement(&m_references);
    if (left == 0) {
      delete this;
    }
    return left;
  }

  // IDispatch
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    return m_standard->GetTypeInfoCount(count);
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
    return m_standard->GetTypeInfo(index, locale, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) override {
    return m_standard->GetIDsOfNames(iid, names, count, locale, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags,
                                   DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                                   UINT* argumentError) override {
    return m_standard->Invoke(id, iid, locale, flags, params, result, exception, argumentError);
  }

  // IAccessible: the name of the control itself is ours, everything else the platform's.
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    if (!IsSelf(child)) {
      return m_standard->get_accName(child, name);
    }
    if (name == nullptr) {
      return E_INVALIDARG;
    }
    *name = m_a.allocString(m_name.c_str());
    return *name != nullptr ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    return m_standard->get_accParent(parent);
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    return m_standard->get_accChildCount(count);
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
    return m_standard->get_accChild(child, object);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    return m_standard->get_accValue(child, value);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
    return m_standard->get_accDescription(child, description);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    return m_standard->get_accRole(child, role);
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    return m_standard->get_accState(child, state);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
    return m_standard->get_accHelp(child, help);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
    return m_standard->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    return m_standard->get_accKeyboardShortcut(child, shortcut);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
    return m_standard->get_accFocus(child);
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
    return m_standard->get_accSelection(children);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    return m_standard->get_accDefaultAction(child, action);
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override {
    return m_standard->accSelect(flags, child);
  }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                        VARIANT child) override {
    return m_standard->accLocation(left, top, width, height, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    return m_standard->accNavigate(direction, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override {
    return m_standard->accHitTest(x, y, child);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    return m_standard->accDoDefaultAction(child);
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
    return m_standard->put_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    return m_standard->put_accValue(child, value);
  }

 private:
  ~NamedAccessible() { m_standard->Release(); }

  IAccessible* const m_standard;  // owned: one reference
  const std::wstring m_name;
  const Accessibility& m_a;
  LONG m_references = 1;
};

// The answer to WM_GETOBJECT for the control's client object, or 0 for the platform's own.
LRESULT AnswerWithName(HWND hwnd, WPARAM wParam, const std::wstring& name) {
  const Accessibility* a = LoadAccessibility();
  if (a == nullptr) {
    return 0;
  }
  // Handing the object out marshals it, which needs COM on this (the UI) thread. It stays
  // entered for the thread's life: the object must stay reachable after this answer.
  static const HRESULT entered = a->enterApartment(nullptr, COINIT_APARTMENTTHREADED);
  if (FAILED(entered) && entered != RPC_E_CHANGED_MODE) {
    return 0;
  }
  IAccessible* standard = nullptr;
  if (FAILED(a->createStandardObject(hwnd, OBJID_CLIENT, __uuidof(IAccessible),
                                     reinterpret_cast<void**>(&standard))) ||
      standard == nullptr) {
    return 0;
  }
  auto* named = new NamedAccessible(standard, name, *a);
  const LRESULT result = a->lresultFromObject(__uuidof(IAccessible), wParam, named);
  named->Release();  // the answer holds its own reference
  return result > 0 ? result : 0;
}

LRESULT CALLBACK NamedControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                  UINT_PTR /*id*/, DWORD_PTR data) {
  const auto* name = reinterpret_cast<const std::wstring*>(data);
  if (message == WM_GETOBJECT &&
      static_cast<LONG>(static_cast<DWORD>(lParam)) == static_cast<LONG>(OBJID_CLIENT)) {
    if (const LRESULT answer = AnswerWithName(hwnd, wParam, *name); answer != 0) {
      return answer;
    }
  } else if (message == WM_NCDESTROY) {
    ::RemoveWindowSubclass(hwnd, NamedControlProc, kSubclassId);
    delete name;
  }
  return ::DefSubclassProc(hwnd, message, wParam, lParam);
}

}  // namespace

void NameForScreenReaders(HWND control, std::string_view name) {
  auto* owned = new std::wstring(Wide(name));
  if (::SetWindowSubclass(control, NamedControlProc, kSubclassId,
                          reinterpret_cast<DWORD_PTR>(owned)) == FALSE) {
    delete owned;
  }
}

}  // namespace platform::ui::detail
